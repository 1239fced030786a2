#include <quort/test/results_reporter.hpp>

#include <quort/test/framework.hpp>
#include <quort/test/plain_report_formatter.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/xml_report_formatter.hpp>

#include "foundation/stream_state_saver.hpp"

#include <iostream>
#include <memory>

namespace quort {
namespace unit_test {
namespace results_reporter {

namespace {

// The report settings, and the visitor that walks the tree for a short or a
// detailed report.
class report_writer : public test_tree_visitor {
public:
    report_writer()
        : m_stream(&std::cerr),
          m_stream_state(new stream_state_saver(std::cerr)),
          m_report_level(rl_confirm),
          m_formatter(new output::plain_report_formatter)
    {}

    void visit(test_case const& tc) override
    {
        m_formatter->test_unit_report_start(tc, *m_stream);
        m_formatter->test_unit_report_finish(tc, *m_stream);
    }

    bool test_suite_start(test_suite const& ts) override
    {
        m_formatter->test_unit_report_start(ts, *m_stream);

        // A skipped suite, or one that never started, has nothing below it
        // worth reporting.
        if (m_report_level == rl_detailed && !results_collector.results(ts.id).skipped)
            return true;

        m_formatter->test_unit_report_finish(ts, *m_stream);
        return false;
    }

    void test_suite_finish(test_suite const& ts) override { m_formatter->test_unit_report_finish(ts, *m_stream); }

    std::ostream* m_stream;
    std::unique_ptr<stream_state_saver> m_stream_state;
    report_level m_report_level;
    std::unique_ptr<format> m_formatter;
};

report_writer& the_report_writer()
{
    static report_writer the_inst;
    return the_inst;
}

// A report must leave the configured level as it found it, even when the
// walk throws.
class report_level_restorer {
public:
    explicit report_level_restorer(report_level& level) : m_level(level), m_saved(level) {}
    ~report_level_restorer() { m_level = m_saved; }

    report_level_restorer(report_level_restorer const&) = delete;
    report_level_restorer& operator=(report_level_restorer const&) = delete;

private:
    report_level& m_level;
    report_level m_saved;
};

} // namespace

void set_level(report_level l)
{
    if (l != rl_invalid)
        the_report_writer().m_report_level = l;
}

void set_stream(std::ostream& ostr)
{
    report_writer& writer = the_report_writer();

    writer.m_stream = &ostr;
    // reset() makes the new saver before the old one is destroyed, so the
    // new stream's state is recorded first and the old stream's put back.
    writer.m_stream_state.reset(new stream_state_saver(ostr));
}

void set_format(output_format of)
{
    switch (of) {
        case of_clf:
        case of_tap: set_format(new output::plain_report_formatter); break;
        case of_xml: set_format(new output::xml_report_formatter); break;
    }
}

void set_format(format* f)
{
    if (f)
        the_report_writer().m_formatter.reset(f);
}

void make_report(report_level l, unit_id id)
{
    report_writer& writer = the_report_writer();

    if (l == rl_invalid)
        l = writer.m_report_level;

    if (l == rl_no)
        return;

    if (id == invalid_unit_id)
        id = framework::master_test_suite().id;

    writer.m_stream_state->restore();

    report_level_restorer const level_guard(writer.m_report_level);
    writer.m_report_level = l;

    writer.m_formatter->results_report_start(*writer.m_stream);

    switch (l) {
        case rl_confirm:
            writer.m_formatter->do_confirmation_report(framework::get(id, any_unit), *writer.m_stream);
            break;
        case rl_short:
        case rl_detailed: traverse_test_tree(id, writer); break;
        default: break;
    }

    writer.m_formatter->results_report_finish(*writer.m_stream);
}

const_string status_word(test_results const& tr)
{
    if (tr.passed())
        return "passed";
    if (tr.skipped)
        return "skipped";
    if (tr.aborted)
        return "aborted";
    return "failed";
}

} // namespace results_reporter
} // namespace unit_test
} // namespace quort
