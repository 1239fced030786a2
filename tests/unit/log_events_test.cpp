/*
 * Checks what the log writes for the events of a run: start and finish, entering, leaving and
 * skipping units, exceptions and an abort, both as readable text and as XML. The tests call the
 * event functions directly, and run_in_test_case supplies the current test case whose name the
 * errors and exceptions show. Two pieces of state link the calls: the threshold, which decides
 * what is written, and the last checkpoint, which later exceptions repeat.
 */
#include <quort/test/unit_test_log.hpp>

#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "../support/current_case.hpp"
#include "../support/unit_test_log_fixture.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace quort::unit_test;
using quort::execution_exception;
using quort_tests::is_well_formed_xml;
using quort_tests::run_in_test_case;
using quort_tests::UnitTestLog;

namespace {

// The run of one suite "Test Program" holding one case t whose check writes
// an error entry v at a.cpp line 12 and takes 250 microseconds.
void log_example_run()
{
    test_suite& master = *new test_suite("Test Program");
    run_in_test_case("t", [&] {
        // Taking the case from the framework makes the unit events and the error entry speak of
        // the same case t.
        test_case const& t = framework::current_test_case();
        unit_test_log.test_start(1);
        unit_test_log.test_unit_start(master);
        unit_test_log.test_unit_start(t);
        unit_test_log << log::begin() << log::file("a.cpp") << log::line(12) << ll_error << "v" << log::end();
        // The time is in microseconds and comes out as "250mks" or as a TestingTime of 250. The
        // suite finishes with 0, for which no time is written at all.
        unit_test_log.test_unit_finish(t, 250);
        unit_test_log.test_unit_finish(master, 0);
        unit_test_log.test_finish();
    });
}

TEST_F(UnitTestLog, HumanReadableExampleAtTestSuiteLevel)
{
    unit_test_log.set_threshold_level(ll_test_suite);
    log_example_run();
    EXPECT_EQ("Running 1 test case...\n"
              "Entering test suite \"Test Program\"\n"
              "Entering test case \"t\"\n"
              "a.cpp(12): error in \"t\": v\n"
              "Leaving test case \"t\"; testing time: 250mks\n"
              "Leaving test suite \"Test Program\"\n",
              m_out.str());
}

TEST_F(UnitTestLog, HumanReadableExampleAtDefaultLevel)
{
    // Unit events need ll_test_suite or lower, so at the default level the Entering and Leaving
    // lines drop out, while the line with the number of cases stays.
    log_example_run();
    EXPECT_EQ("Running 1 test case...\n"
              "a.cpp(12): error in \"t\": v\n",
              m_out.str());
}

TEST_F(UnitTestLog, XmlExampleAtTestSuiteLevel)
{
    unit_test_log.set_threshold_level(ll_test_suite);
    unit_test_log.set_format(of_xml);
    log_example_run();
    EXPECT_EQ("<TestLog><TestSuite name=\"Test Program\"><TestCase name=\"t\"><Error file=\"a.cpp\" "
              "line=\"12\">v</Error><TestingTime>250</TestingTime></TestCase></TestSuite></TestLog>",
              m_out.str());
    EXPECT_TRUE(is_well_formed_xml(m_out.str()));
}

// The TestLog element must not depend on the threshold, since without a root the output would be
// no XML document. The unit events are held back even here, leaving the element empty.
TEST_F(UnitTestLog, RunFrameIsWrittenAtEveryThreshold)
{
    test_suite& ts = *new test_suite("s");
    unit_test_log.set_threshold_level(ll_nothing);
    unit_test_log.set_format(of_xml);
    unit_test_log.test_start(2);
    unit_test_log.test_unit_start(ts);
    unit_test_log.test_unit_skipped(ts);
    unit_test_log.test_unit_finish(ts, 0);
    unit_test_log.test_finish();
    EXPECT_EQ("<TestLog></TestLog>", m_out.str());
    EXPECT_TRUE(is_well_formed_xml(m_out.str()));
}

TEST_F(UnitTestLog, UnitEventsNeedTestSuiteLevelOrLower)
{
    test_suite& ts = *new test_suite("s");
    log_level const levels[] = {ll_success,       ll_test_suite,   ll_message,     ll_warning, ll_error,
                                ll_cpp_exception, ll_system_error, ll_fatal_error, ll_nothing};
    // Lower levels let more through: the comparison below holds for ll_success and ll_test_suite,
    // and the other seven thresholds must silence all three events.
    for (log_level lev : levels) {
        // Drops the text of the previous round, so that each comparison sees one threshold only.
        m_out.str("");
        unit_test_log.set_threshold_level(lev);
        unit_test_log.test_unit_start(ts);
        unit_test_log.test_unit_skipped(ts);
        unit_test_log.test_unit_finish(ts, 0);
        std::string const expected =
            lev <= ll_test_suite ? "Entering test suite \"s\"\nTest suite \"s\"is skipped\nLeaving test suite \"s\"\n"
                                 : "";
        EXPECT_EQ(expected, m_out.str()) << lev;
    }
}

TEST_F(UnitTestLog, ExceptionReportLevelFollowsTheErrorCode)
{
    struct row {
        execution_exception::error_code code;
        // An exception is written while the threshold is at or below this level. A timeout, for
        // example, still shows at ll_system_error but no longer at ll_fatal_error.
        log_level highest_threshold_shown;
    } const rows[] = {
        {execution_exception::ec_error, ll_cpp_exception},
        {execution_exception::ec_cpp_exception, ll_cpp_exception},
        {execution_exception::ec_system_error, ll_system_error},
        {execution_exception::ec_timeout, ll_system_error},
        {execution_exception::ec_fatal_error, ll_fatal_error},
        {execution_exception::ec_system_fatal_error, ll_fatal_error},
    };
    run_in_test_case("c", [&] {
        for (row const& r : rows) {
            // Walks the whole range by number, so each error code is tested on both sides of its
            // limit.
            for (int lev = ll_success; lev <= ll_nothing; ++lev) {
                m_out.str("");
                unit_test_log.set_threshold_level(static_cast<log_level>(lev));
                unit_test_log.exception_caught(execution_exception(r.code, "what"));
                std::string const expected =
                    lev <= r.highest_threshold_shown ? "unknown location(0): fatal error in \"c\": what\n" : "";
                EXPECT_EQ(expected, m_out.str()) << "code " << r.code << " threshold " << lev;
            }
        }
    });
}

TEST_F(UnitTestLog, ExceptionFinishesTheOpenEntryAndShowsTheCheckpoint)
{
    run_in_test_case("c", [&] {
        unit_test_log << log::begin() << log::file("f.cpp") << log::line(8) << log::checkpoint("here");
        // The new location belongs to this entry only, and the checkpoint keeps its own. The entry
        // is left open on purpose, for the exception to finish before it writes its own line.
        unit_test_log << log::begin() << log::file("g.cpp") << log::line(9) << ll_error << "open";
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_cpp_exception, "boom"));
        // Reporting a checkpoint does not use it up, so the second exception repeats it.
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_cpp_exception, "again"));
    });
    EXPECT_EQ("g.cpp(9): error in \"c\": open\n"
              "unknown location(0): fatal error in \"c\": boom\n"
              "f.cpp(8): last checkpoint: here\n"
              "unknown location(0): fatal error in \"c\": again\n"
              "f.cpp(8): last checkpoint: here\n",
              m_out.str());
}

TEST_F(UnitTestLog, CheckpointAfterBareBeginHasNoLocation)
{
    run_in_test_case("c", [&] {
        unit_test_log << log::begin() << log::file("f.cpp") << log::line(8) << log::end();
        unit_test_log << log::begin() << log::checkpoint("m");
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_system_error, "sig"));
    });
    EXPECT_EQ("unknown location(0): fatal error in \"c\": sig\n"
              "(0): last checkpoint: m\n",
              m_out.str());
}

TEST_F(UnitTestLog, UnitFinishClearsTheCheckpointOnlyWhenUnitEventsPass)
{
    test_case& other = *new test_case("o", callback0<ut_detail::unused>([] {}));
    run_in_test_case("c", [&] {
        unit_test_log << log::begin() << log::file("f.cpp") << log::line(1) << log::checkpoint("kept");
        // The default threshold holds this event back, and the clearing of the checkpoint with it,
        // so e1 still shows "kept".
        unit_test_log.test_unit_finish(other, 0);
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_cpp_exception, "e1"));

        unit_test_log.set_threshold_level(ll_test_suite);
        // Now the event passes: it writes its line and clears the checkpoint, so e2 comes without
        // one. The time of 0 again adds no testing time.
        unit_test_log.test_unit_finish(other, 0);
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_cpp_exception, "e2"));
    });
    EXPECT_EQ("unknown location(0): fatal error in \"c\": e1\n"
              "f.cpp(1): last checkpoint: kept\n"
              "Leaving test case \"o\"\n"
              "unknown location(0): fatal error in \"c\": e2\n",
              m_out.str());
}

TEST_F(UnitTestLog, XmlExceptionWithCheckpoint)
{
    unit_test_log.set_format(of_xml);
    run_in_test_case("c", [&] {
        // Both the file name and the message hold markup characters, since one goes into an
        // attribute and the other into element text, and each must be escaped.
        unit_test_log << log::begin() << log::file("f<1>.cpp") << log::line(4) << log::checkpoint("a & b");
        // Unlike an entry of empty values, an exception with an empty text is still written, and
        // its element then holds just the checkpoint.
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_timeout, ""));
    });
    EXPECT_EQ("<Exception name=\"c\"><LastCheckpoint file=\"f&lt;1&gt;.cpp\" line=\"4\">a &amp; "
              "b</LastCheckpoint></Exception>",
              m_out.str());
    EXPECT_TRUE(is_well_formed_xml(xml_log()));
}

TEST_F(UnitTestLog, TestAbortedWritesAMessageEntry)
{
    unit_test_log.test_aborted();
    EXPECT_EQ("", m_out.str()) << "a message is below the default threshold";

    unit_test_log.set_threshold_level(ll_message);
    unit_test_log.test_aborted();
    EXPECT_EQ("Test is aborted\n", m_out.str());

    // The pattern below has to match the whole output, so the text of the previous call must go
    // first.
    m_out.str("");
    unit_test_log.set_format(of_xml);
    unit_test_log.test_aborted();
    std::smatch m;
    // The match results point into this string, so it needs a name and must live as long as they
    // are read.
    std::string const out = m_out.str();
    ASSERT_TRUE(
        std::regex_match(out, m, std::regex("<Message file=\"([^\"]*)\" line=\"([0-9]+)\">Test is aborted</Message>")))
        << out;
    EXPECT_EQ("test/impl/unit_test_log", m[1].str());
    // The entry names a place in the log's own source. Its line moves with edits there, so the
    // test asks only for a number other than zero.
    EXPECT_NE("0", m[2].str());
    EXPECT_TRUE(is_well_formed_xml(xml_log()));
}

} // namespace
