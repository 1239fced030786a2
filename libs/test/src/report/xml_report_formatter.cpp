/*
 * Writes the results report as nested XML elements. Each unit's start call opens its element with
 * the figures the results collector holds for it, and the finish call closes it. Units reported
 * between the two become its children, so starts and finishes have to pair up.
 */
#include <quort/test/xml_report_formatter.hpp>

#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "text/xml_text.hpp"

#include <ostream>

namespace quort {
namespace unit_test {
namespace output {

using ut_detail::write_xml_attribute;

namespace {

// Opening and closing tags both take their name from here, so they match. A unit that is not a
// case counts as a suite.
char const* element_name(test_unit const& tu) { return tu.type == case_unit ? "TestCase" : "TestSuite"; }

} // namespace

void xml_report_formatter::results_report_start(std::ostream& ostr) { ostr << "<TestResult>"; }

void xml_report_formatter::results_report_finish(std::ostream& ostr) { ostr << "</TestResult>"; }

void xml_report_formatter::test_unit_report_start(test_unit const& tu, std::ostream& ostr)
{
    test_results const& tr = results_collector.results(tu.id);

    ostr << '<' << element_name(tu);
    write_xml_attribute(ostr, "name", tu.name);
    write_xml_attribute(ostr, "result", results_reporter::status_word(tr));
    write_xml_attribute(ostr, "assertions_passed", tr.assertions_passed);
    write_xml_attribute(ostr, "assertions_failed", tr.assertions_failed);
    write_xml_attribute(ostr, "expected_failures", tr.expected_failures);

    // A case holds no other cases, so these counts appear on suites alone.
    if (tu.type == suite_unit) {
        write_xml_attribute(ostr, "test_cases_passed", tr.test_cases_passed);
        write_xml_attribute(ostr, "test_cases_failed", tr.test_cases_failed);
        write_xml_attribute(ostr, "test_cases_skipped", tr.test_cases_skipped);
    }

    ostr << '>';
}

void xml_report_formatter::test_unit_report_finish(test_unit const& tu, std::ostream& ostr)
{
    ostr << "</" << element_name(tu) << '>';
}

// Start and finish back to back give one element without children.
void xml_report_formatter::do_confirmation_report(test_unit const& tu, std::ostream& ostr)
{
    test_unit_report_start(tu, ostr);
    test_unit_report_finish(tu, ostr);
}

} // namespace output
} // namespace unit_test
} // namespace quort
