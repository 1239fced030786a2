#include <quort/test/progress_monitor.hpp>

#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "foundation/singleton_instance.hpp"
#include "tree/stored_order.hpp"

#include <cstdint>
#include <iostream>
#include <memory>

namespace quort {
namespace unit_test {

namespace {

// The bar of one run: a header, a scale of 51 characters and, below it, up to
// 51 marks, then a newline. Once that newline is written the bar is done and
// draws nothing more.
class progress_bar {
public:
    progress_bar(std::ostream& ostr, std::uint32_t expected_count)
        : m_stream(ostr),
          m_expected_count(expected_count == 0 ? 1 : expected_count)
    {
        m_stream << "\n0%   10   20   30   40   50   60   70   80   90   100%\n"
                    "|----|----|----|----|----|----|----|----|----|----|"
                 << std::endl;
    }

    void advance(std::uint32_t increment)
    {
        if (m_done)
            return;

        // More cases than announced end the bar instead of running it past
        // its scale.
        m_count = increment < m_expected_count - m_count ? m_count + increment : m_expected_count;
        if (m_count >= m_next_mark_count)
            draw_marks();
    }

    // Ends the line where the bar stands, so that whatever comes next starts
    // on a line of its own.
    void finish_early()
    {
        if (m_done)
            return;

        m_stream << std::endl;
        m_done = true;
    }

private:
    void draw_marks()
    {
        auto const needed =
            static_cast<std::uint32_t>((static_cast<double>(m_count) / static_cast<double>(m_expected_count)) * 50.0);

        // At least one mark per call, but never past the 50th: the 51st marks
        // the end of the run. Skipped empty suites advance by 0 and would
        // otherwise push the bar beyond its scale.
        while (m_marks < 50) {
            m_stream << '*' << std::flush;
            ++m_marks;
            if (m_marks >= needed)
                break;
        }

        m_next_mark_count =
            static_cast<std::uint32_t>((static_cast<double>(m_marks) / 50.0) * static_cast<double>(m_expected_count));

        if (m_count == m_expected_count) {
            m_stream << '*' << std::endl;
            m_done = true;
        }
    }

    std::ostream& m_stream;
    std::uint32_t m_count = 0;
    std::uint32_t const m_expected_count;
    std::uint32_t m_next_mark_count = 0;
    std::uint32_t m_marks = 0;
    bool m_done = false;
};

// The monitor's stream and the bar of the current run.
struct progress_state {
    std::ostream* m_stream = &std::cout;
    std::unique_ptr<progress_bar> m_bar;
};

progress_state& progress()
{
    static progress_state the_inst;
    return the_inst;
}

// An observer registered while a run is under way has no bar until the next
// run starts; until then its events draw nothing.
void advance_bar(std::uint32_t increment)
{
    if (progress_bar* const bar = progress().m_bar.get())
        bar->advance(increment);
}

} // namespace

void progress_monitor_t::test_start(counter_type test_cases_amount)
{
    progress_state& state = progress();
    state.m_bar.reset(new progress_bar(*state.m_stream, test_cases_amount));
}

void progress_monitor_t::test_finish() {}

void progress_monitor_t::test_aborted()
{
    if (progress_bar* const bar = progress().m_bar.get())
        bar->finish_early();
}

void progress_monitor_t::test_unit_start(test_unit const&) {}

void progress_monitor_t::test_unit_finish(test_unit const& tu, unsigned long)
{
    if (tu.type == case_unit)
        advance_bar(1);
}

void progress_monitor_t::test_unit_skipped(test_unit const& tu)
{
    test_case_counter cases;
    ut_detail::traverse_in_stored_order(tu, cases);
    advance_bar(cases.count);
}

void progress_monitor_t::test_unit_aborted(test_unit const&) {}

void progress_monitor_t::assertion_result(bool) {}

void progress_monitor_t::exception_caught(execution_exception const&) {}

void progress_monitor_t::set_stream(std::ostream& ostr) { progress().m_stream = &ostr; }

template class singleton<progress_monitor_t>;

} // namespace unit_test
} // namespace quort
