/*
 * Pins down, as whole strings, what results_reporter writes in plain text and XML at each report
 * level, and which calls it makes to a formatter. Trees of scripted cases are run with
 * run_collecting, which leaves records behind; a report then reads them by unit id. Stream, format
 * and level are settings of the reporter that outlast a single test, so the fixture sets all three
 * before each one. The defaults can therefore be seen only in a process of their own, which the
 * last test starts.
 */
#include <quort/test/results_reporter.hpp>

#include "../support/scripted_run.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <iomanip>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quort::unit_test;
using quort_tests::case_script;
using quort_tests::is_well_formed_xml;
using quort_tests::run_collecting;
using quort_tests::scripted_case;

namespace {

char const example_case_name[] = "test_main_caller( argc, argv )";

// A master suite holding one test case with 3 passed assertions, the last of
// them the collector's own finish check.
struct example_run {
    // The member initialisers below run before this body, so both units exist when add is called.
    // Building an example_run is all a test needs to have records to report.
    example_run()
    {
        suite->add(tc);
        run_collecting(*suite);
    }

    test_suite* suite = new test_suite("Test Program");
    test_case* tc = scripted_case(example_case_name, {2, 0, false});
};

std::string const plain_short = "\nTest suite \"Test Program\" passed with:\n"
                                "  3 assertions out of 3 passed\n"
                                "  1 test case out of 1 passed\n"
                                "\n";
// The detailed text is the short text followed by a block for each child, indented two columns
// further than its parent.
std::string const plain_detailed = plain_short + "  Test case \"test_main_caller( argc, argv )\" passed with:\n"
                                                 "    3 assertions out of 3 passed\n"
                                                 "\n";
// At the confirm and short levels the suite closes right after this tag; the detailed level puts
// the elements of its children in between.
std::string const xml_suite_open = "<TestSuite name=\"Test Program\" result=\"passed\" assertions_passed=\"3\" "
                                   "assertions_failed=\"0\" expected_failures=\"0\" test_cases_passed=\"1\" "
                                   "test_cases_failed=\"0\" test_cases_skipped=\"0\">";
// A case element carries the three assertion counters only; the test_cases counters belong to
// suites.
std::string const xml_case = "<TestCase name=\"test_main_caller( argc, argv )\" result=\"passed\" "
                             "assertions_passed=\"3\" assertions_failed=\"0\" expected_failures=\"0\"></TestCase>";

// Gives each test a reporter that writes plain text at the confirm level into m_out, whatever the
// test before it had set.
class ResultsReporter : public ::testing::Test {
protected:
    void SetUp() override
    {
        results_reporter::set_stream(m_out);
        results_reporter::set_format(of_clf);
        results_reporter::set_level(rl_confirm);
    }

    // The reporter must not be left holding a stream that goes away.
    void TearDown() override { results_reporter::set_stream(std::cerr); }

    // The buffer is emptied first, so the text returned is that of this one report. Emptying it
    // keeps the stream's flags and width, which the test of number formatting relies on. A level
    // of rl_invalid asks for the level given to set_level, and invalid_unit_id asks for the master
    // suite.
    std::string report(report_level l, unit_id id)
    {
        m_out.str("");
        results_reporter::make_report(l, id);
        return m_out.str();
    }

    std::ostringstream m_out;
};

TEST_F(ResultsReporter, WholeReportsAtEveryLevelAndFormat)
{
    // Plain confirmation shrinks to one line, while XML has no shorter form than rl_short and
    // writes the same text for both levels.
    struct row {
        output_format format;
        report_level level;
        std::string expected;
    } const rows[] = {
        {of_clf, rl_confirm, "\n*** No errors detected\n"},
        {of_clf, rl_short, plain_short},
        {of_clf, rl_detailed, plain_detailed},
        {of_xml, rl_confirm, "<TestResult>" + xml_suite_open + "</TestSuite></TestResult>"},
        {of_xml, rl_short, "<TestResult>" + xml_suite_open + "</TestSuite></TestResult>"},
        {of_xml, rl_detailed, "<TestResult>" + xml_suite_open + xml_case + "</TestSuite></TestResult>"},
    };

    // One run serves all six rows, since making a report leaves the records as they were.
    example_run const run;

    for (row const& r : rows) {
        results_reporter::set_format(r.format);
        std::string const text = report(r.level, run.suite->id);
        EXPECT_EQ(text, r.expected) << "format " << r.format << ", level " << r.level;
        if (r.format == of_xml) {
            EXPECT_TRUE(is_well_formed_xml(text)) << "level " << r.level;
        }
    }
}

TEST_F(ResultsReporter, DetailedReportLeavesOutTheSubtreeOfASkippedSuite)
{
    test_suite* ts = new test_suite("Test Program");
    test_case* fails = scripted_case("fails", {0, 1, false});
    test_suite* inner = new test_suite("Inner");
    inner->add(scripted_case("never", {}));
    // The dependency fails, so the whole of inner is skipped and its case never starts.
    inner->depends_on(fails);
    ts->add(fails);
    ts->add(inner);
    run_collecting(*ts);

    // The two assertions are the scripted failure and the collector's finish check, which passes.
    // The two test cases are "fails" and the one inside Inner: it counts as skipped in the totals
    // but is not listed by name.
    EXPECT_EQ(report(rl_detailed, ts->id), "\nTest suite \"Test Program\" failed with:\n"
                                           "  1 assertion out of 2 passed\n"
                                           "  1 assertion out of 2 failed\n"
                                           "  1 test case out of 2 failed\n"
                                           "  1 test case out of 2 skipped\n"
                                           "\n"
                                           "  Test case \"fails\" failed with:\n"
                                           "    1 assertion out of 2 passed\n"
                                           "    1 assertion out of 2 failed\n"
                                           "\n"
                                           "  Test suite \"Inner\" skipped\n");

    results_reporter::set_format(of_xml);
    std::string const xml = report(rl_detailed, ts->id);
    // The skipped suite still gets an element with a skipped count of 1, but no TestCase inside
    // it.
    EXPECT_EQ(xml, "<TestResult><TestSuite name=\"Test Program\" result=\"failed\" assertions_passed=\"1\" "
                   "assertions_failed=\"1\" expected_failures=\"0\" test_cases_passed=\"0\" test_cases_failed=\"1\" "
                   "test_cases_skipped=\"1\"><TestCase name=\"fails\" result=\"failed\" assertions_passed=\"1\" "
                   "assertions_failed=\"1\" expected_failures=\"0\"></TestCase><TestSuite name=\"Inner\" "
                   "result=\"skipped\" assertions_passed=\"0\" assertions_failed=\"0\" expected_failures=\"0\" "
                   "test_cases_passed=\"0\" test_cases_failed=\"0\" test_cases_skipped=\"1\"></TestSuite>"
                   "</TestSuite></TestResult>");
    EXPECT_TRUE(is_well_formed_xml(xml));
}

TEST_F(ResultsReporter, NoReportWritesNothing)
{
    example_run const run;

    for (output_format of : {of_clf, of_xml}) {
        results_reporter::set_format(of);
        EXPECT_EQ(report(rl_no, run.suite->id), "");
        results_reporter::set_level(rl_no);
        // Here the silence comes from the setting and not from the argument. Nothing has to be
        // looked up for it, so the call does not need a master suite, though at a level that
        // writes the same id throws when there is none.
        EXPECT_EQ(report(rl_invalid, invalid_unit_id), "");
        // The next format has to start from a level that writes, or its rl_no argument would prove
        // nothing.
        results_reporter::set_level(rl_confirm);
    }
}

TEST_F(ResultsReporter, ReportLevelHoldsForOneReportOnly)
{
    example_run const run;

    results_reporter::set_level(rl_detailed);
    EXPECT_EQ(report(rl_short, run.suite->id), plain_short);
    // rl_invalid falls back on the level that was set, still rl_detailed, so the rl_short given
    // for one report left no trace.
    EXPECT_EQ(report(rl_invalid, run.suite->id), plain_detailed);
}

TEST_F(ResultsReporter, InvalidSettingsAreIgnored)
{
    example_run const run;

    results_reporter::set_level(rl_detailed);
    results_reporter::set_format(of_xml);
    // Neither this call nor the null formatter after it may change anything: the report below is
    // still detailed and still XML.
    results_reporter::set_level(rl_invalid);
    results_reporter::set_format(static_cast<results_reporter::format*>(nullptr));

    EXPECT_EQ(report(rl_invalid, run.suite->id),
              "<TestResult>" + xml_suite_open + xml_case + "</TestSuite></TestResult>");
}

TEST_F(ResultsReporter, ReportFromATestCaseCoversThatCaseOnly)
{
    example_run const run;
    // A case has no children, so both levels give the same text. As the top unit of the report it
    // starts at the left margin, and its counts are indented by two columns instead of the four
    // they have below a suite.
    for (report_level l : {rl_short, rl_detailed})
        EXPECT_EQ(report(l, run.tc->id), "\nTest case \"test_main_caller( argc, argv )\" passed with:\n"
                                         "  3 assertions out of 3 passed\n\n")
            << "level " << l;
}

TEST_F(ResultsReporter, NumbersComeOutWithTheFlagsRecordedWhenTheStreamWasSet)
{
    test_case const* tc = scripted_case("many", {10, 0, false});
    run_collecting(*tc);

    // These flags are set after set_stream and must not show in the report: in hexadecimal the
    // count of 11, ten scripted passes and the finish check, would read as B.
    m_out << std::hex << std::uppercase << std::setw(12);
    EXPECT_EQ(report(rl_short, tc->id), "\nTest case \"many\" passed with:\n  11 assertions out of 11 passed\n\n");
}

// Writes down the calls the reporter makes, and when it is deleted.
class recording_format : public results_reporter::format {
public:
    // Both references are to locals of the test, and the destructor writes through one of them.
    // The formatter must be gone before they are, which the test ensures by setting of_clf before
    // it ends.
    recording_format(std::vector<std::string>& calls, bool& deleted) : m_calls(calls), m_deleted(deleted) {}
    ~recording_format() override { m_deleted = true; }

    void results_report_start(std::ostream&) override { m_calls.push_back("report start"); }
    void results_report_finish(std::ostream&) override { m_calls.push_back("report finish"); }
    void test_unit_report_start(test_unit const& tu, std::ostream&) override { m_calls.push_back("start " + tu.name); }
    void test_unit_report_finish(test_unit const& tu, std::ostream&) override
    {
        m_calls.push_back("finish " + tu.name);
    }
    void do_confirmation_report(test_unit const& tu, std::ostream&) override
    {
        m_calls.push_back("confirm " + tu.name);
    }

private:
    std::vector<std::string>& m_calls;
    bool& m_deleted;
};

TEST_F(ResultsReporter, WalksTheTreeThroughAnInstalledFormatterAndDeletesItWhenReplaced)
{
    test_suite* ts = new test_suite("root");
    test_suite* inner = new test_suite("inner");
    test_suite* idle = new test_suite("idle");
    ts->add(scripted_case("a", {1, 0, false}));
    ts->add(inner);
    inner->add(scripted_case("b", {1, 0, false}));
    run_collecting(*ts);
    // Never run, so its record reads as skipped and nothing below it shows.
    idle->add(scripted_case("c", {}));

    std::vector<std::string> calls;
    bool deleted = false;
    // The reporter takes over the pointer and deletes the formatter when another one replaces it.
    results_reporter::set_format(new recording_format(calls, deleted));

    results_reporter::make_report(rl_detailed, ts->id);
    results_reporter::make_report(rl_short, ts->id);
    results_reporter::make_report(rl_confirm, ts->id);
    results_reporter::make_report(rl_detailed, idle->id);
    // A detailed report goes depth first and finishes a suite after its children; a short one
    // stops at the unit it was asked for; a confirmation makes one call in place of start and
    // finish. The skipped suite gets its own start and finish, but its case does not appear.
    EXPECT_EQ(calls, (std::vector<std::string>{"report start", "start root",    "start a",       "finish a",
                                               "start inner",  "start b",       "finish b",      "finish inner",
                                               "finish root",  "report finish",                                   //
                                               "report start", "start root",    "finish root",   "report finish", //
                                               "report start", "confirm root",  "report finish",                  //
                                               "report start", "start idle",    "finish idle",   "report finish"}));

    EXPECT_FALSE(deleted);
    // The old formatter goes at once, not at the next report.
    results_reporter::set_format(of_clf);
    EXPECT_TRUE(deleted);
}

TEST_F(ResultsReporter, MasterSuiteIsNeededForAReportWithoutAUnit)
{
    // Without a unit the reporter turns to the master suite. With none there it throws before it
    // has written anything, so the stream stays empty.
    EXPECT_THROW(results_reporter::make_report(rl_confirm, invalid_unit_id), std::logic_error);
    EXPECT_EQ(m_out.str(), "");
}

// Runs in a fresh process, so that no other test has touched the settings.
void report_with_default_settings()
{
    example_run const run;
    results_reporter::make_report(rl_invalid, run.suite->id);
    // Leaving here ends the child process with status 0, before anything else can write to
    // standard error.
    std::exit(0);
}

TEST(ResultsReporterDefaults, PlainConfirmationOnStandardError)
{
    // The threadsafe style starts the test program anew for the child instead of going on from a
    // fork, so settings changed by earlier tests are not carried into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Eq is held against everything the child wrote to standard error, so one extra character
    // fails the test.
    EXPECT_EXIT(report_with_default_settings(), ::testing::ExitedWithCode(0),
                ::testing::Eq(std::string("\n*** No errors detected\n")));
}

} // namespace
