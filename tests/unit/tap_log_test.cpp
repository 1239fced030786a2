/*
 * Runs small trees of test cases through the framework and compares the TAP text that comes out,
 * then drives the formatter by hand for what a whole run does not easily show. The first group
 * goes through the shared unit_test_log, whose output the fixture collects in m_out. The
 * observers, the format and the threshold are state of the whole process, so run_at sets them
 * again before a run and TearDown removes the observers. The last group calls log_start and
 * log_finish directly on a local formatter and stream.
 */
#include <quort/test/tap_log_formatter.hpp>

#include <quort/test/framework.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/skip.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "log/log_sinks.hpp"

#include "../support/current_case.hpp"
#include "../support/unit_test_log_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace quort::unit_test;
using quort_tests::run_in_test_case;

namespace {

// The unit is handed out as a raw pointer; the callers either add it to a suite or run it by
// itself.
test_case* passing_case(char const* name)
{
    return new test_case(name, callback0<ut_detail::unused>([] { framework::assertion_result(true); }));
}

// The line of the skip below.
int s_skip_line = 0;

// A suite s: passes, fails, a#b, skipped (at run time), after (depends on
// fails), and a suite inner (depends on fails) with x and y.
test_suite& example_tree()
{
    test_suite& s = *new test_suite("s");
    s.add(passing_case("passes"));
    test_case* fails = new test_case("fails", callback0<ut_detail::unused>([] { framework::assertion_result(false); }));
    s.add(fails);
    s.add(passing_case("a#b"));
    s.add(new test_case("skipped", callback0<ut_detail::unused>([] {
                            framework::assertion_result(true);
                            // The skip has to stay on the line right after this one, or the
                            // recorded number is wrong. The variable is set while the case runs,
                            // so it is of use only after a run.
                            s_skip_line = __LINE__ + 1;
                            QUORT_SKIP("no GPU");
                        })));
    test_case* after = passing_case("after");
    after->depends_on(fails);
    s.add(after);
    test_suite* inner = new test_suite("inner");
    inner->add(passing_case("x"));
    inner->add(passing_case("y"));
    // The dependency is the suite's, yet x and y get a test line each, with the suite's reason.
    // Suites are not counted themselves: five cases directly in s and two in inner make the plan
    // 1..7.
    inner->depends_on(fails);
    s.add(inner);
    return s;
}

// Units outside the master suite's tree are named by their own names.
std::string const example_lines = "TAP version 13\n"
                                  "1..7\n"
                                  "ok 1 - passes\n"
                                  "not ok 2 - fails\n"
                                  "ok 3 - a\\#b\n"
                                  "ok 4 - skipped # SKIP no GPU\n"
                                  "ok 5 - after # SKIP dependency \"fails\" did not pass\n"
                                  "ok 6 - x # SKIP suite \"inner\" is skipped: dependency \"fails\" did not pass\n"
                                  "ok 7 - y # SKIP suite \"inner\" is skipped: dependency \"fails\" did not pass\n";

class TapLog : public quort_tests::UnitTestLog {
protected:
    // The observers go before the base fixture is torn down, so that the log no longer listens
    // when the next test sets up its own.
    void TearDown() override
    {
        framework::reset_observers();
        UnitTestLog::TearDown();
    }

    std::string run_at(test_unit const& tu, log_level lev)
    {
        // Clearing the text and the observers lets one test call this several times on the same
        // tree and compare each result from its first line.
        m_out.str("");
        framework::reset_observers();
        framework::register_observer(results_collector);
        framework::register_observer(unit_test_log);
        unit_test_log.set_format(of_tap);
        unit_test_log.set_threshold_level(lev);
        framework::run(&tu);
        return m_out.str();
    }
};

TEST_F(TapLog, PlanAndATestLineForEveryCaseWhateverTheLevel)
{
    test_suite& s = example_tree();
    // The tree is run four times over, which also shows that the test numbers start at 1 again for
    // a new run. At ll_nothing the test lines still come through.
    for (log_level const lev : {ll_warning, ll_error, ll_fatal_error, ll_nothing})
        EXPECT_EQ(example_lines, run_at(s, lev)) << lev;
}

TEST_F(TapLog, UnitEventsOfSuitesWriteNothingAndEntriesAreComments)
{
    // The run has to come first: it sets s_skip_line, which the expected comment below is built
    // from.
    std::string const lines = run_at(example_tree(), ll_test_suite);
    std::string const skip_comment =
        "# " + std::string(__FILE__) + "(" + std::to_string(s_skip_line) + "): test case skipped: no GPU\n";
    std::string expected = example_lines;
    // The skip is logged while the case is still running and its test line is written when the
    // case ends, so the comment belongs just before "ok 4".
    expected.insert(expected.find("ok 4"), skip_comment);
    EXPECT_EQ(expected, lines);
}

TEST_F(TapLog, ARunInsideACaseAddsNoTestLines)
{
    test_case* inner = passing_case("inner");
    test_case* outer = new test_case("outer", callback0<ut_detail::unused>([inner] {
                                         framework::assertion_result(true);
                                         // The inner run starts and ends while outer's line is
                                         // still pending. Neither a second version line and plan
                                         // nor a line for inner may appear, so the plan stays
                                         // 1..1.
                                         framework::run(inner);
                                     }));
    EXPECT_EQ("TAP version 13\n1..1\nok 1 - outer\n", run_at(*outer, ll_error));
}

TEST_F(TapLog, AnAddedSinkGetsItsTestLinesAtAnyThreshold)
{
    output::tap_log_formatter tap;
    std::ostringstream tap_out;
    // This sink has its own formatter, stream and threshold beside the log's own output, so the
    // two texts are compared separately below.
    ut_detail::add_log_sink(tap, tap_out, ll_nothing);
    test_case* tc = passing_case("t");
    unit_test_log.set_threshold_level(ll_nothing);
    framework::reset_observers();
    framework::register_observer(results_collector);
    framework::register_observer(unit_test_log);
    framework::run(tc);
    // The formatter and the stream are locals of this test, so the sink is taken out before they
    // go out of scope.
    ut_detail::remove_log_sink(tap);
    EXPECT_EQ("TAP version 13\n1..1\nok 1 - t\n", tap_out.str());
    // The log's own human-readable sink still lets no unit event through.
    EXPECT_EQ("Running 1 test case...\n", m_out.str());
}

TEST_F(TapLog, EntriesAndExceptionsAreCommentsLineByLine)
{
    unit_test_log.set_format(of_tap);
    unit_test_log.set_threshold_level(ll_message);
    // An entry's text is split at its newlines: "one\ntwo" gives two comment lines, and the blank
    // line becomes a bare "#" without a trailing space. The ll_message entry shows its text
    // without file or line.
    run_in_test_case("t", [] {
        unit_test_log << log::begin() << log::file("a.cpp") << log::line(12) << ll_error << "one\ntwo" << log::end();
        unit_test_log << log::begin() << log::file("b.cpp") << log::line(3) << ll_message << "after a blank\n\nend"
                      << log::end();
        // A checkpoint writes nothing by itself. It is remembered, and comes out as the last
        // comment once the exception is reported.
        unit_test_log << log::begin() << log::file("c.cpp") << log::line(7) << log::checkpoint("here") << log::end();
        // No file or line is given with the exception, hence "unknown location(0)" in the expected
        // text.
        unit_test_log.exception_caught(
            quort::execution_exception(quort::execution_exception::ec_cpp_exception, "thrown"));
    });
    EXPECT_EQ("# a.cpp(12): error in \"t\": one\n"
              "# two\n"
              "# after a blank\n"
              "#\n"
              "# end\n"
              "# unknown location(0): fatal error in \"t\": thrown\n"
              "# c.cpp(7): last checkpoint: here\n",
              m_out.str());
}

// Zero of zero cases is a complete run, so finishing it writes the plan 1..0 and no "Bail out!"
// line.
TEST(TapLogFormatter, AnEmptyRunHasAnEmptyPlan)
{
    output::tap_log_formatter f;
    std::ostringstream out;
    f.log_start(out, 0);
    f.log_finish(out);
    EXPECT_EQ("TAP version 13\n1..0\n", out.str());
}

TEST(TapLogFormatter, ARunThatStopsShortBailsOutAndNestedRunsAddNoPlan)
{
    output::tap_log_formatter f;
    std::ostringstream out;
    f.log_start(out, 3);
    // This start comes inside the first, so it writes no plan, and the first log_finish closes it
    // silently. The second log_finish closes the outer run, finds 0 of its 3 cases reported and
    // bails out.
    f.log_start(out, 1);
    f.log_finish(out);
    f.log_finish(out);
    EXPECT_EQ("TAP version 13\n1..3\nBail out! The run stopped after 0 of 3 test cases\n", out.str());
}

TEST(TapLogFormatter, BuildInformationIsComments)
{
    output::tap_log_formatter f;
    std::ostringstream out;
    f.log_build_info(out);
    std::string const text = out.str();
    // The first heading must open the text and the other two must follow a newline, so each begins
    // a comment line. The values differ between builds and are not compared.
    EXPECT_EQ(0u, text.find("# Platform: "));
    EXPECT_NE(std::string::npos, text.find("\n# Compiler: "));
    EXPECT_NE(std::string::npos, text.find("\n# Quort   : "));
}

} // namespace
