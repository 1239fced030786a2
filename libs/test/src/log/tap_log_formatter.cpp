#include <quort/test/tap_log_formatter.hpp>

#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "log/tap_case_line.hpp"
#include "running/skip_record.hpp"
#include "selection/skip_reason.hpp"
#include "tree/registry.hpp"
#include "tree/stored_order.hpp"
#include "tree/unit_paths.hpp"

#include <ostream>
#include <sstream>
#include <string>

namespace quort {
namespace unit_test {
namespace output {

namespace {

// A '#' in a description would start a directive.
void write_description(std::ostream& out, std::string const& text)
{
    for (char const c : text) {
        if (c == '#')
            out << '\\';
        out << c;
    }
}

// A skip's reason ends at the end of its line.
void write_directive_text(std::ostream& out, std::string const& text)
{
    for (char const c : text)
        out << (c == '\n' || c == '\r' ? ' ' : c);
}

} // namespace

struct tap_log_formatter::run_state {
    // The entries are written as the human-readable log writes them, then
    // handed on a line at a time as comments.
    compiler_log_formatter entries;
    std::ostringstream entry_text;
    ut_detail::unit_paths paths;
    counter_type plan = 0;
    counter_type written = 0;
    // The stream is open: the times of a repeated run after the first go on
    // in it, under the one plan that counts every time.
    bool opened = false;
    // Runs started from inside a test case blend into the outermost one:
    // neither their plan nor their cases get lines, as the outermost plan
    // counts none of them.
    unsigned runs = 0;
    // The cases started and not finished: more than one inside a case.
    unsigned open_cases = 0;

    void write_comments(std::ostream& out)
    {
        std::string const text = entry_text.str();
        entry_text.str(std::string());
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string::npos)
                end = text.size();
            out << (end == begin ? "#" : "# ") << text.substr(begin, end - begin) << '\n';
            begin = end + 1;
        }
    }

    void write_test_line(std::ostream& out, bool ok, test_unit const& tc, std::string const* skip)
    {
        out << (ok ? "ok " : "not ok ") << ++written << " - ";
        write_description(out, paths.path(tc.id));
        if (skip) {
            out << " # SKIP";
            if (!skip->empty())
                out << ' ';
            write_directive_text(out, *skip);
        }
        out << '\n';
    }

    // The cases of a skipped suite that the run counted, each a skipped
    // test line. The walk keeps the stored order and draws no numbers, so
    // the random order of the run stays as it is.
    struct skipped_cases : test_tree_visitor {
        skipped_cases(run_state& run, std::ostream& out, std::string const& why) : m_run(run), m_out(out), m_why(why) {}
        void visit(test_case const& tc) override { m_run.write_test_line(m_out, true, tc, &m_why); }

        run_state& m_run;
        std::ostream& m_out;
        std::string const& m_why;
    };
};

tap_log_formatter::tap_log_formatter() : m_run(new run_state) {}

tap_log_formatter::~tap_log_formatter() = default;

void tap_log_formatter::log_start(std::ostream& out, counter_type test_cases_amount)
{
    if (m_run->runs++ != 0)
        return;
    // Before the run seeds its random order: the walk must not change it.
    m_run->paths.index();
    m_run->open_cases = 0;
    ut_detail::drop_tap_case_line();
    unsigned int const times = runtime_config::repeat();
    if (times > 1 && m_run->opened)
        return;
    m_run->opened = true;
    m_run->plan = test_cases_amount * times;
    m_run->written = 0;
    out << "TAP version 13\n1.." << m_run->plan << '\n';
}

void tap_log_formatter::log_finish(std::ostream& out)
{
    if (m_run->runs == 0 || --m_run->runs != 0)
        return;
    // A run stopped before its last case still ends as a valid stream. A
    // repeated run goes on after a time that passed, until the last.
    unit_id const master = ut_detail::master_suite_id();
    bool const passed = master == invalid_unit_id || results_collector.results(master).passed();
    bool const goes_on = runtime_config::repeat() > 1 && passed;
    if (m_run->written < m_run->plan && !goes_on)
        out << "Bail out! The run stopped after " << m_run->written << " of " << m_run->plan << " test cases\n";
    out.flush();
}

void tap_log_formatter::log_build_info(std::ostream& out)
{
    m_run->entries.log_build_info(m_run->entry_text);
    m_run->write_comments(out);
}

void tap_log_formatter::test_unit_start(std::ostream&, test_unit const& tu)
{
    if (tu.type != case_unit || ++m_run->open_cases > 1)
        return;
    std::ostringstream line;
    line << "not ok " << m_run->written + 1 << " - ";
    write_description(line, m_run->paths.path(tu.id));
    ut_detail::keep_tap_case_line(line.str());
}

void tap_log_formatter::test_unit_finish(std::ostream& out, test_unit const& tu, unsigned long)
{
    if (tu.type != case_unit || m_run->open_cases == 0 || --m_run->open_cases != 0)
        return;
    ut_detail::drop_tap_case_line();
    test_results const& r = results_collector.results(tu.id);
    if (r.passed() || !r.skipped) {
        m_run->write_test_line(out, r.passed(), tu, nullptr);
    } else {
        std::string const* const why = ut_detail::run_time_skip(tu.id);
        std::string const none;
        m_run->write_test_line(out, true, tu, why ? why : &none);
    }
    out.flush();
}

void tap_log_formatter::test_unit_skipped(std::ostream& out, test_unit const& tu)
{
    if (m_run->open_cases != 0)
        return;
    std::string const why = ut_detail::skip_reason(tu, m_run->paths);
    if (tu.type == case_unit) {
        m_run->write_test_line(out, true, tu, &why);
    } else {
        std::string const suite_why = "suite \"" + m_run->paths.path(tu.id) + "\" is skipped: " + why;
        run_state::skipped_cases cases(*m_run, out, suite_why);
        ut_detail::traverse_in_stored_order(tu, cases);
    }
    out.flush();
}

void tap_log_formatter::log_exception(std::ostream& out, log_checkpoint_data const& checkpoint,
                                      const_string explanation)
{
    m_run->entries.log_exception(m_run->entry_text, checkpoint, explanation);
    m_run->write_comments(out);
    out.flush();
}

void tap_log_formatter::log_entry_start(std::ostream&, log_entry_data const& entry, log_entry_types let)
{
    m_run->entries.log_entry_start(m_run->entry_text, entry, let);
}

void tap_log_formatter::log_entry_value(std::ostream&, const_string value)
{
    m_run->entries.log_entry_value(m_run->entry_text, value);
}

void tap_log_formatter::log_entry_finish(std::ostream& out)
{
    m_run->entries.log_entry_finish(m_run->entry_text);
    m_run->write_comments(out);
    out.flush();
}

void tap_log_formatter::log_entry_context(std::ostream&, const_string message)
{
    m_run->entries.log_entry_context(m_run->entry_text, message);
}

} // namespace output
} // namespace unit_test
} // namespace quort
