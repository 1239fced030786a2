/*
 * Checks the progress bar that the shared progress_monitor object draws during a run. The tests
 * play the part of the run driver: test_start announces the number of cases and draws the head,
 * finished and skipped cases move the bar on, and a full bar ends in a newline. The fixture sends
 * the output to a string stream, and the marks are compared as running totals, not as steps. Since
 * the monitor outlives each test, the fixture's tests call test_start before they send other
 * events.
 */
#include <quort/test/progress_monitor.hpp>

#include <quort/test/unit_test_suite.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

using namespace quort::unit_test;

namespace {

// The scale is ten groups of five characters and a closing bar, 51 in all, which is why a full bar
// has 51 marks.
std::string const head = "\n"
                         "0%   10   20   30   40   50   60   70   80   90   100%\n"
                         "|----|----|----|----|----|----|----|----|----|----|\n";

std::string marks(std::size_t n) { return std::string(n, '*'); }

test_case* new_case()
{
    // Nothing in these tests deletes the units they create, so the references taken to them stay
    // usable throughout a test.
    return new test_case("c", [] {});
}

// A suite holding n test cases.
test_suite* new_suite(unsigned n)
{
    test_suite* ts = new test_suite("s");
    for (unsigned i = 0; i < n; ++i)
        ts->add(new_case());
    return ts;
}

class ProgressMonitor : public ::testing::Test {
protected:
    void SetUp() override { progress_monitor.set_stream(m_out); }
    // The monitor lives on after m_out is destroyed with the fixture, so it is pointed at a stream
    // that lasts.
    void TearDown() override { progress_monitor.set_stream(std::cout); }

    // The marks drawn so far, with the head checked and taken off.
    std::string bar()
    {
        // Reading does not clear the stream: each call returns all marks since m_out was last
        // emptied.
        std::string const all = m_out.str();
        EXPECT_EQ(all.substr(0, head.size()), head);
        // substr throws when its start lies past the end, so std::min turns output shorter than
        // the head into an empty bar, and the failed check above is reported instead.
        return all.substr(std::min(head.size(), all.size()));
    }

    void finish_case() { progress_monitor.test_unit_finish(m_case, 0); }

    std::ostringstream m_out;
    test_case const& m_case = *new_case();
};

// Registered in the middle of a run, the monitor gets events before any
// test_start; it must draw nothing rather than reach a bar it never made.
TEST(ProgressMonitorBeforeAnyRun, EventsDrawNothing)
{
    // In this style gtest starts the program anew for the child instead of only forking it, so a
    // run begun by an earlier test cannot have given the monitor a bar.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The events are sent in the child process, whose exit code carries the result: 0 if nothing
    // was written, otherwise 1. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            std::ostringstream out;
            progress_monitor.set_stream(out);
            progress_monitor.test_unit_finish(*new_case(), 0);
            progress_monitor.test_unit_skipped(*new_suite(2));
            progress_monitor.test_aborted();
            std::exit(out.str().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgressMonitor, HeadOnlyUntilTheFirstCaseFinishes)
{
    progress_monitor.test_start(5);
    EXPECT_EQ(m_out.str(), head);
}

TEST_F(ProgressMonitor, CompleteRunsEndWith51MarksAndANewline)
{
    struct row {
        counter_type cases;
        // Equals the announced cases except in the first row, where a run of 0 cases still gets a
        // full bar from a single finish.
        unsigned finished;
    } const rows[] = {{0, 1}, {1, 1}, {3, 3}, {100, 100}};

    for (row const& r : rows) {
        m_out.str("");
        progress_monitor.test_start(r.cases);
        for (unsigned i = 0; i < r.finished; ++i)
            finish_case();
        EXPECT_EQ(bar(), marks(51) + "\n") << r.cases << " cases";
    }
}

TEST_F(ProgressMonitor, ThreeCasesDraw16Then17Then18Marks)
{
    progress_monitor.test_start(3);
    // Totals after each case: 50 * 1 / 3 rounds down to 16 and 50 * 2 / 3 to 33, and the last case
    // brings the full 51. The steps between them are 16, 17 and 18.
    std::string const expected[] = {marks(16), marks(33), marks(51) + "\n"};
    for (std::string const& e : expected) {
        finish_case();
        EXPECT_EQ(bar(), e);
    }
}

TEST_F(ProgressMonitor, HundredCasesDrawTheFirstMarkAtOnceAndThe51stAtTheLastCase)
{
    progress_monitor.test_start(100);
    finish_case();
    // One case of 100 is worth only half a mark, yet one is shown at once. From there 99 cases
    // reach 50, as the last mark is kept for the last case.
    EXPECT_EQ(bar(), marks(1));
    for (unsigned finished = 2; finished < 100; ++finished)
        finish_case();
    EXPECT_EQ(bar(), marks(50));
    finish_case();
    EXPECT_EQ(bar(), marks(51) + "\n");
}

TEST_F(ProgressMonitor, SkippedUnitsAdvanceByTheirCasesAndSuitesFinishingAddNothing)
{
    test_suite const& half = *new_suite(4);
    test_suite const& other = *new_suite(3);

    progress_monitor.test_start(8);
    progress_monitor.test_unit_skipped(half);
    EXPECT_EQ(bar(), marks(25));

    // A finished suite must not count, since its cases report themselves. Adding its 3 cases would
    // put the bar at 7 of 8, which is 43 marks instead of 25.
    progress_monitor.test_unit_finish(other, 0);
    progress_monitor.test_unit_start(m_case);
    progress_monitor.assertion_result(true);
    progress_monitor.test_unit_aborted(m_case);
    EXPECT_EQ(bar(), marks(25));

    // One skipped and three finished cases take the count from 4 to 8. The test_finish that
    // follows must not add a second newline.
    progress_monitor.test_unit_skipped(m_case);
    finish_case();
    finish_case();
    finish_case();
    progress_monitor.test_finish();
    EXPECT_EQ(bar(), marks(51) + "\n");
}

TEST_F(ProgressMonitor, AbortedRunEndsItsLineWhereItStopped)
{
    struct row {
        unsigned finished_before_abort;
        // Of 4 cases, 2 give 25 marks and 3 give 37, rounded down from 37.5. The last row is the
        // strictest: the finish sent after the abort would be the fourth case and would fill the
        // bar if it still counted.
        std::string expected;
    } const rows[] = {{0, "\n"}, {2, marks(25) + "\n"}, {3, marks(37) + "\n"}};

    for (row const& r : rows) {
        m_out.str("");
        progress_monitor.test_start(4);
        for (unsigned i = 0; i < r.finished_before_abort; ++i)
            finish_case();
        // What the run driver sends after a critical failure: the abort, the
        // failing case's finish, the enclosing suite's finish, the end.
        progress_monitor.test_aborted();
        finish_case();
        progress_monitor.test_unit_finish(*new_suite(0), 0);
        progress_monitor.test_finish();
        EXPECT_EQ(bar(), r.expected) << r.finished_before_abort << " finished before the abort";
    }
}

TEST_F(ProgressMonitor, NeverMoreThan51Marks)
{
    // Each skipped empty suite draws a mark without moving the count.
    progress_monitor.test_start(1);
    for (int i = 0; i < 60; ++i)
        progress_monitor.test_unit_skipped(*new_suite(0));
    // Sixty skips stop at 50 marks because the 51st waits for the announced case to finish.
    EXPECT_EQ(bar(), marks(50));
    finish_case();
    EXPECT_EQ(bar(), marks(51) + "\n");

    // More cases than the run announced.
    m_out.str("");
    progress_monitor.test_start(2);
    // Five cases against 2 announced already fill the bar, so the finish below must add neither a
    // mark nor a newline.
    progress_monitor.test_unit_skipped(*new_suite(5));
    finish_case();
    EXPECT_EQ(bar(), marks(51) + "\n");
}

TEST_F(ProgressMonitor, NewStreamIsUsedFromTheNextRun)
{
    std::ostringstream next;
    progress_monitor.test_start(2);
    // The stream changes in the middle of a run, but the bar begun above stays on m_out, so no bar
    // is split between two streams.
    progress_monitor.set_stream(next);
    finish_case();
    EXPECT_EQ(bar(), marks(25));
    EXPECT_EQ(next.str(), "");

    progress_monitor.test_start(1);
    finish_case();
    EXPECT_EQ(next.str(), head + marks(51) + "\n");
    EXPECT_EQ(bar(), marks(25));
}

} // namespace
