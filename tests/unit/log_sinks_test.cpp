/*
 * Checks sinks that receive the log's events beside its own output, each with a formatter, a
 * stream and a threshold of its own. The fixture registers a recorder at ll_message, and the tests
 * compare what reaches m_out with what reaches m_recorded. An event enters through unit_test_log
 * once and is then filtered separately for the log and for each sink. Sinks are identified by
 * their formatter, and have to be removed before that formatter and its stream are destroyed.
 */
#include <quort/test/unit_test_log.hpp>

#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/execution_monitor.hpp>

#include "log/log_sinks.hpp"

#include "../support/current_case.hpp"
#include "../support/unit_test_log_fixture.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace quort::unit_test;
using quort::execution_exception;
using quort_tests::run_in_test_case;
using quort_tests::UnitTestLog;

namespace {

// The log with a sink beside its own, as the JUnit file has
// it: a human-readable formatter with a stream and a threshold of its own.
class UnitTestLogRecorder : public UnitTestLog {
protected:
    // The base set-up goes first and the sink is added to the log it has prepared; TearDown undoes
    // the two steps in reverse.
    void SetUp() override
    {
        UnitTestLog::SetUp();
        ut_detail::add_log_sink(m_recorder, m_recorded, ll_message);
    }

    void TearDown() override
    {
        // Some tests have already removed the recorder themselves, so this call must also accept a
        // formatter that is no longer registered.
        ut_detail::remove_log_sink(m_recorder);
        UnitTestLog::TearDown();
    }

    output::compiler_log_formatter m_recorder;
    std::ostringstream m_recorded;
};

TEST_F(UnitTestLogRecorder, RecordsFromItsOwnThresholdWhateverTheLogShows)
{
    // Silences the log's own entries, so whatever is recorded below got there through the sink's
    // threshold alone. The passed entry is missing from both outputs, since ll_success lies below
    // the recorder's ll_message too.
    unit_test_log.set_threshold_level(ll_nothing);
    run_in_test_case("c", [&] {
        write_entry("a.cpp", 1, ll_success, "passed");
        write_entry("a.cpp", 2, ll_message, "said");
        write_entry("a.cpp", 3, ll_warning, "warned");
        write_entry("a.cpp", 4, ll_error, "failed");
        // An exception is reported through its own call rather than as an entry, and must reach
        // the sink as well.
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_cpp_exception, "boom"));
    });
    EXPECT_EQ("", m_out.str());
    EXPECT_EQ("said\n"
              "a.cpp(3): warning in \"c\": warned\n"
              "a.cpp(4): error in \"c\": failed\n"
              "unknown location(0): fatal error in \"c\": boom\n",
              m_recorded.str());
}

TEST_F(UnitTestLogRecorder, LeavesWhatTheLogWritesAsItWas)
{
    // The log now shows more than the recorder does: the info line appears in m_out alone, while
    // the message and the exception appear once in each stream.
    unit_test_log.set_threshold_level(ll_success);
    run_in_test_case("c", [&] {
        write_entry("a.cpp", 1, ll_success, "passed");
        write_entry("a.cpp", 2, ll_message, "said");
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_timeout, "late"));
    });
    EXPECT_EQ("a.cpp(1): info: passed\n"
              "said\n"
              "unknown location(0): fatal error in \"c\": late\n",
              m_out.str());
    EXPECT_EQ("said\n"
              "unknown location(0): fatal error in \"c\": late\n",
              m_recorded.str());
}

// The answer is yes if either the log or some sink would take the level. With the log at
// ll_nothing, the yes for ll_message comes from the recorder and turns into no once it is removed.
TEST_F(UnitTestLogRecorder, WouldLogCountsTheRecordedLevels)
{
    unit_test_log.set_threshold_level(ll_nothing);
    EXPECT_FALSE(unit_test_log.would_log(ll_success));
    EXPECT_TRUE(unit_test_log.would_log(ll_message));
    EXPECT_TRUE(unit_test_log.would_log(ll_fatal_error));

    ut_detail::remove_log_sink(m_recorder);
    EXPECT_FALSE(unit_test_log.would_log(ll_message));
}

TEST_F(UnitTestLogRecorder, AnEntryOpenOnlyForTheRecorderLeavesTheSettingsFree)
{
    unit_test_log.set_threshold_level(ll_error);
    // ll_message is below the log's ll_error, so this entry is open for the recorder and not for
    // the log. The threshold change on the next line is therefore accepted, unlike when the log
    // itself has an entry open. The text "open" still stays out of m_out, and the lower threshold
    // first shows in the entry that follows.
    unit_test_log << log::begin() << ll_message << "open";
    unit_test_log.set_threshold_level(ll_message);
    unit_test_log << log::end();
    write_entry("a.cpp", 1, ll_message, "shown");
    EXPECT_EQ("shown\n", m_out.str());
    EXPECT_EQ("open\nshown\n", m_recorded.str());
}

} // namespace

namespace {

// Two sinks beside the log's own: each receives the opening and close of the
// run, the unit events its threshold lets through, and the entries at or
// above its threshold, whatever the log itself shows.
TEST_F(UnitTestLogRecorder, EverySinkGetsWhatItsThresholdLetsThrough)
{
    output::compiler_log_formatter unit_level;
    std::ostringstream unit_level_text;
    // ll_test_suite is low enough to let unit events through, which the recorder at ll_message
    // does not get. The two sinks therefore differ in the Entering and Leaving lines.
    ut_detail::add_log_sink(unit_level, unit_level_text, ll_test_suite);
    unit_test_log.set_threshold_level(ll_nothing);
    run_in_test_case("c", [&] {
        test_case const& c = framework::current_test_case();
        // The opening line is not subject to the threshold: it appears in m_out even though the
        // log is at ll_nothing.
        unit_test_log.test_start(1);
        unit_test_log.test_unit_start(c);
        write_entry("a.cpp", 1, ll_message, "said");
        write_entry("a.cpp", 2, ll_error, "failed");
        unit_test_log.test_unit_finish(c, 250);
        unit_test_log.test_finish();
    });
    // The formatter and stream of this sink are locals of the test, so it is removed here; the
    // fixture's TearDown knows about the recorder alone.
    ut_detail::remove_log_sink(unit_level);
    EXPECT_EQ("Running 1 test case...\n", m_out.str());
    EXPECT_EQ("Running 1 test case...\n"
              "said\n"
              "a.cpp(2): error in \"c\": failed\n",
              m_recorded.str());
    EXPECT_EQ("Running 1 test case...\n"
              "Entering test case \"c\"\n"
              "said\n"
              "a.cpp(2): error in \"c\": failed\n"
              "Leaving test case \"c\"; testing time: 250mks\n",
              unit_level_text.str());
}

TEST_F(UnitTestLogRecorder, ARemovedSinkGetsNothingMore)
{
    ut_detail::remove_log_sink(m_recorder);
    run_in_test_case("c", [&] { write_entry("a.cpp", 1, ll_error, "failed"); });
    EXPECT_EQ("", m_recorded.str());
    // The log's own output goes on as before, so removing a sink affects that sink and nothing
    // else.
    EXPECT_EQ("a.cpp(1): error in \"c\": failed\n", m_out.str());
}

} // namespace
