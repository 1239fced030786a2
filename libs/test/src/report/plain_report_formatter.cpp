/*
 * Writes the human-readable result report to the stream it is given, taking all counts from
 * results_collector. For a tree report, each unit's start call prints a status line and its
 * non-zero counts and deepens the shared indentation by two, which the matching finish call takes
 * back, so nested units line up only if the calls are paired. The confirmation report ignores the
 * indentation and prints one line for a single unit.
 */
#include <quort/test/plain_report_formatter.hpp>

#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "text/color_output.hpp"

#include <iomanip>
#include <ostream>

namespace quort {
namespace unit_test {
namespace output {

namespace {

char const* plural_suffix(counter_type n) { return n == 1 ? "" : "s"; }

// The indentation goes through the field width so the stream's fill applies.
void print_indent(std::ostream& ostr, std::uint32_t indent) { ostr << std::setw(static_cast<int>(indent)) << ""; }

void print_stat_value(std::ostream& ostr, counter_type v, std::uint32_t indent, counter_type total, const_string name,
                      const_string res)
{
    // Zero counts get no line at all. With v = 3, total = 5 and an indent of 2, an assertion line
    // reads "  3 assertions out of 5 passed"; a total of 0 drops the "out of" part, which the
    // expected failures rely on.
    if (v == 0)
        return;

    print_indent(ostr, indent);
    ostr << v << ' ' << name << plural_suffix(v);
    if (total != 0)
        ostr << " out of " << total;
    ostr << ' ' << res << '\n';
}

} // namespace

void plain_report_formatter::results_report_start(std::ostream& ostr)
{
    // Starting from zero keeps a report that was cut short by an exception from shifting the next
    // one to the right.
    m_indent = 0;
    ostr << '\n';
}

void plain_report_formatter::results_report_finish(std::ostream& ostr) { ostr.flush(); }

void plain_report_formatter::test_unit_report_start(test_unit const& tu, std::ostream& ostr)
{
    test_results const& tr = results_collector.results(tu.id);

    print_indent(ostr, m_indent);
    ostr << "Test " << (tu.type == case_unit ? "case " : "suite ") << '"' << tu.name << '"' << ' '
         << results_reporter::status_word(tr);

    if (tr.skipped) {
        ostr << '\n';
        // The early return still has to indent, because test_unit_report_finish takes two off for
        // skipped units as well; m_indent would otherwise fall below its starting value.
        m_indent += 2;
        return;
    }

    counter_type const total_assertions = tr.assertions_passed + tr.assertions_failed;
    counter_type const total_tc = tr.test_cases_passed + tr.test_cases_failed + tr.test_cases_skipped;

    if (total_assertions != 0 || total_tc != 0)
        ostr << " with:";
    ostr << '\n';
    m_indent += 2;

    print_stat_value(ostr, tr.assertions_passed, m_indent, total_assertions, "assertion", "passed");
    print_stat_value(ostr, tr.assertions_failed, m_indent, total_assertions, "assertion", "failed");
    print_stat_value(ostr, tr.expected_failures, m_indent, 0, "failure", "expected");
    print_stat_value(ostr, tr.test_cases_passed, m_indent, total_tc, "test case", "passed");
    print_stat_value(ostr, tr.test_cases_failed, m_indent, total_tc, "test case", "failed");
    print_stat_value(ostr, tr.test_cases_skipped, m_indent, total_tc, "test case", "skipped");

    ostr << '\n';
}

void plain_report_formatter::test_unit_report_finish(test_unit const&, std::ostream&) { m_indent -= 2; }

namespace {

// The confirmation line without its line end.
void write_confirmation(test_unit const& tu, test_results const& tr, std::ostream& ostr)
{
    // The order matters: a skipped unit never counts as passed, and it has to be caught before the
    // failure count is looked at, since a skipped unit without failed assertions would otherwise
    // be reported as having errors.
    if (tr.passed()) {
        ostr << "*** No errors detected";
        return;
    }

    if (tr.skipped) {
        // The blank at the end is part of the line as it always read.
        ostr << "*** Test " << tu.type_name << " skipped ";
        return;
    }

    // Not passed, yet no assertion failed: the unit was aborted or a test case below it failed, so
    // there is no number of failures to give.
    if (tr.assertions_failed == 0) {
        ostr << "*** errors detected in test " << tu.type_name << " \"" << tu.name
             << "\"; see standard output for details";
        return;
    }

    // With 3 failed assertions of which 1 was expected, this gives "*** 3 failures detected (1
    // failure expected)", followed by the unit. The first number includes the expected ones.
    ostr << "*** " << tr.assertions_failed << " failure" << plural_suffix(tr.assertions_failed) << " detected";
    if (tr.expected_failures != 0)
        ostr << " (" << tr.expected_failures << " failure" << plural_suffix(tr.expected_failures) << " expected)";
    ostr << " in test " << tu.type_name << " \"" << tu.name << '"';
}

} // namespace

void plain_report_formatter::do_confirmation_report(test_unit const& tu, std::ostream& ostr)
{
    test_results const& tr = results_collector.results(tu.id);

    // On a terminal the whole line shows whether the run passed.
    bool const colored = ut_detail::is_colored(ostr);
    if (colored)
        ostr << ut_detail::color_start(tr.passed() ? ut_detail::text_color::success : ut_detail::text_color::failure);
    write_confirmation(tu, tr, ostr);
    if (colored)
        ostr << ut_detail::color_end();
    ostr << '\n';
}

} // namespace output
} // namespace unit_test
} // namespace quort
