/*
 * Checks the exact text that the plain and XML report formatters write about a test unit. A table
 * row gives a function that makes the unit and the text expected for it; report_of puts the unit
 * between the start and finish of a report and returns what was written. The figures come from
 * results collected while the unit ran, so a unit goes through ran or run_collecting before it is
 * formatted, and one that was never run is reported as skipped. Spaces and newlines count in the
 * comparisons.
 */
#include <quort/test/plain_report_formatter.hpp>
#include <quort/test/xml_report_formatter.hpp>

#include "../support/scripted_run.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

using namespace quort::unit_test;
using quort_tests::case_script;
using quort_tests::is_well_formed_xml;
using quort_tests::run_collecting;
using quort_tests::scripted_case;

namespace {

// Chooses between the short closing statement on a unit and the block with its figures.
enum class report_kind { confirmation, unit_block };

// A report of one unit framed as the reporter frames it, by the report's
// start and finish.
template <typename Formatter>
std::string report_of(test_unit const& tu, report_kind kind)
{
    // A new formatter for each report means that no indentation or other state carries over from
    // one row to the next.
    Formatter f;
    std::ostringstream out;
    f.results_report_start(out);
    if (kind == report_kind::confirmation) {
        f.do_confirmation_report(tu, out);
    } else {
        // Only the unit itself is reported and its children are not visited, so the expected XML
        // for a suite has no case elements inside.
        f.test_unit_report_start(tu, out);
        f.test_unit_report_finish(tu, out);
    }
    f.results_report_finish(out);
    return out.str();
}

test_unit const& ran(test_unit* tu)
{
    // Fills in the results that the formatters read later, then hands back the same unit so that a
    // row can make and run it in one expression.
    run_collecting(*tu);
    return *tu;
}

test_unit const& case_with(char const* name, case_script script, counter_type expected_failures)
{
    test_case* tc = scripted_case(name, script);
    // Set before the run because the collected figures depend on it: with an empty script, 0
    // expected failures give one passed assertion in the XML rows, while 2 expected failures give
    // none in the lenient row.
    tc->expected_failures = expected_failures;
    return ran(tc);
}

// One case falls short of its 2 expected failures while another is aborted,
// so the suite fails with 1 failed assertion.
test_unit const& suite_failing_below_expectation()
{
    test_suite* ts = new test_suite("Test Program");
    // The second argument is the number of expected failures, which the suite reports as its own
    // 2. One failure is within that number, so this case counts as passed and only the aborted one
    // as failed, giving 1 out of 2 for each.
    ts->add(scripted_case("one_failure", case_script{0, 1, false}), 2);
    ts->add(scripted_case("aborted", case_script{0, 0, true}));
    return ran(ts);
}

struct report_row {
    char const* what;
    // Called inside the loop, so a unit is made and run only when its row is reached. The lambdas
    // spell out their return type because a deduced one would drop the reference and return a unit
    // by value.
    std::function<test_unit const&()> make;
    char const* expected;
};

TEST(PlainReportFormatter, ConfirmationForms)
{
    // A number appears only if assertions failed, so check_io, aborted with none, gets the general
    // wording instead. The part in brackets appears only when failures were expected, and both
    // numbers choose between failure and failures. The skipped lines end in a space before the
    // newline, which must stay.
    report_row const rows[] = {
        {"passed",
         []() -> test_unit const& {
             return case_with("ok", {2, 0, false}, 0);
         },
         "\n*** No errors detected\n"},
        {"case never run", []() -> test_unit const& { return *scripted_case("idle", {}); },
         "\n*** Test case skipped \n"},
        {"suite never run", []() -> test_unit const& { return *new test_suite("idle"); },
         "\n*** Test suite skipped \n"},
        {"aborted without failed assertions",
         []() -> test_unit const& {
             return case_with("check_io", {1, 0, true}, 0);
         },
         "\n*** errors detected in test case \"check_io\"; see standard output for details\n"},
        {"one failure",
         []() -> test_unit const& {
             return case_with("one", {3, 1, false}, 0);
         },
         "\n*** 1 failure detected in test case \"one\"\n"},
        {"more failures than expected",
         []() -> test_unit const& {
             return case_with("three", {0, 3, false}, 1);
         },
         "\n*** 3 failures detected (1 failure expected) in test case \"three\"\n"},
        {"fewer failures than expected, yet failed", suite_failing_below_expectation,
         "\n*** 1 failure detected (2 failures expected) in test suite \"Test Program\"\n"},
    };

    for (report_row const& row : rows)
        EXPECT_EQ(report_of<output::plain_report_formatter>(row.make(), report_kind::confirmation), row.expected)
            << row.what;
}

TEST(PlainReportFormatter, UnitBlocks)
{
    // Figures of zero get no line, so the empty suite stops after passed. The totals hold one
    // passed assertion more than the script when the failures reach the expected number: critical
    // scripts none passed and 1 failed but shows 2 in all. The lenient case stays below its 2
    // expected failures, gets no such extra and shows no assertion lines. A skipped block ends in
    // one newline, the others in two.
    report_row const rows[] = {
        {"empty suite", []() -> test_unit const& { return ran(new test_suite("empty")); },
         "\nTest suite \"empty\" passed\n\n"},
        {"only expected failures", []() -> test_unit const& { return case_with("lenient", {}, 2); },
         "\nTest case \"lenient\" passed\n  2 failures expected\n\n"},
        {"aborted by its only check",
         []() -> test_unit const& {
             return case_with("critical", {0, 1, true}, 0);
         },
         "\nTest case \"critical\" aborted with:\n  1 assertion out of 2 passed\n  1 assertion out of 2 failed\n\n"},
        {"skipped", []() -> test_unit const& { return *new test_suite("Inner"); }, "\nTest suite \"Inner\" skipped\n"},
        {"every figure", suite_failing_below_expectation,
         "\nTest suite \"Test Program\" failed with:\n"
         "  1 assertion out of 2 passed\n"
         "  1 assertion out of 2 failed\n"
         "  2 failures expected\n"
         "  1 test case out of 2 passed\n"
         "  1 test case out of 2 failed\n\n"},
    };

    for (report_row const& row : rows)
        EXPECT_EQ(report_of<output::plain_report_formatter>(row.make(), report_kind::unit_block), row.expected)
            << row.what;
}

TEST(PlainReportFormatter, IndentsChildrenThroughTheStreamFill)
{
    test_suite* outer = new test_suite("outer");
    test_suite* inner = new test_suite("inner");
    outer->add(inner);
    // One scripted pass shows as 2 assertions in both suites, because the run adds one of its own.
    inner->add(scripted_case("leaf", {1, 0, false}));
    // Running the outer suite collects results for the whole tree, so the inner one can be
    // reported without a run of its own.
    run_collecting(*outer);

    output::plain_report_formatter f;
    std::ostringstream out;
    // A visible fill character shows that the padding follows the stream's fill and is not made of
    // fixed spaces.
    out.fill('.');
    f.results_report_start(out);
    f.test_unit_report_start(*outer, out);
    // The inner unit starts before the outer one finishes, as in a walk through the tree. This
    // nesting moves the inner block in by 2, and each finish has to undo its own start.
    f.test_unit_report_start(*inner, out);
    f.test_unit_report_finish(*inner, out);
    f.test_unit_report_finish(*outer, out);
    // A complete walk leaves the indentation where it started.
    f.test_unit_report_start(*outer, out);
    f.test_unit_report_finish(*outer, out);

    std::string const outer_block = "Test suite \"outer\" passed with:\n"
                                    "..2 assertions out of 2 passed\n"
                                    "..1 test case out of 1 passed\n\n";
    // Figures stand 2 deeper than their heading: 2 dots in the outer block, 4 in the inner one.
    // The newline at the front comes once for the report, not once per block.
    EXPECT_EQ(out.str(), "\n" + outer_block +
                             "..Test suite \"inner\" passed with:\n"
                             "....2 assertions out of 2 passed\n"
                             "....1 test case out of 1 passed\n\n" +
                             outer_block);
}

TEST(XmlReportFormatter, UnitElements)
{
    // Markup characters and quotes in a name become entities, while the tab passes through
    // unchanged. Bytes that form no valid UTF-8 are written out as text: 0xff can never occur,
    // 0xc3 needs a continuation byte but is followed by a bracket, and 0x80 is a continuation byte
    // without a lead. Unlike the plain blocks, zero figures are written too, and suites add three
    // counts of test cases.
    report_row const rows[] = {
        {"name with special characters", []() -> test_unit const& { return case_with("a<b & \"c\"", {}, 0); },
         "<TestResult><TestCase name=\"a&lt;b &amp; &quot;c&quot;\" result=\"passed\" assertions_passed=\"1\" "
         "assertions_failed=\"0\" expected_failures=\"0\"></TestCase></TestResult>"},
        {"name with whitespace and bytes that are not UTF-8",
         []() -> test_unit const& { return case_with("a\tb\xff \xc3(\x80", {}, 0); },
         "<TestResult><TestCase name=\"a\tb\\xff \\xc3(\\x80\" result=\"passed\" assertions_passed=\"1\" "
         "assertions_failed=\"0\" expected_failures=\"0\"></TestCase></TestResult>"},
        {"aborted",
         []() -> test_unit const& {
             return case_with("crash", {1, 0, true}, 0);
         },
         "<TestResult><TestCase name=\"crash\" result=\"aborted\" assertions_passed=\"2\" "
         "assertions_failed=\"0\" expected_failures=\"0\"></TestCase></TestResult>"},
        {"failed",
         []() -> test_unit const& {
             return case_with("wrong", {0, 3, false}, 1);
         },
         "<TestResult><TestCase name=\"wrong\" result=\"failed\" assertions_passed=\"1\" "
         "assertions_failed=\"3\" expected_failures=\"1\"></TestCase></TestResult>"},
        {"skipped", []() -> test_unit const& { return *new test_suite("later's"); },
         "<TestResult><TestSuite name=\"later&apos;s\" result=\"skipped\" assertions_passed=\"0\" "
         "assertions_failed=\"0\" expected_failures=\"0\" test_cases_passed=\"0\" test_cases_failed=\"0\" "
         "test_cases_skipped=\"0\"></TestSuite></TestResult>"},
        {"every figure", suite_failing_below_expectation,
         "<TestResult><TestSuite name=\"Test Program\" result=\"failed\" assertions_passed=\"1\" "
         "assertions_failed=\"1\" expected_failures=\"2\" test_cases_passed=\"1\" test_cases_failed=\"1\" "
         "test_cases_skipped=\"0\"></TestSuite></TestResult>"},
    };

    for (report_row const& row : rows) {
        // Made once per row and kept, so that both kinds of report below describe the same run of
        // the same unit.
        test_unit const& tu = row.make();
        std::string const report = report_of<output::xml_report_formatter>(tu, report_kind::unit_block);
        EXPECT_EQ(report, row.expected) << row.what;
        // A confirmation is the unit's element with nothing inside.
        EXPECT_EQ(report_of<output::xml_report_formatter>(tu, report_kind::confirmation), report) << row.what;
        // Comparing with the expected text would not notice a mistake in that text itself, so the
        // output is also checked as XML.
        EXPECT_TRUE(is_well_formed_xml(report)) << row.what;
    }
}

} // namespace
