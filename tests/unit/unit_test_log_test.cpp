/*
 * Checks the exact text that the global unit_test_log writes, by pointing it at a string stream
 * and comparing the whole output. The log is one object shared by the whole program, so the
 * fixture returns its stream, threshold, format, checkpoint and open entry to a known state around
 * a test. Tests feed it either with begin, file, line, level and value manipulators or with the
 * calls a run makes, such as test_start and exception_caught; those that need a current case name
 * run inside run_in_test_case. The later tests hold entries back until a run opens the log, attach
 * a second sink, and check in a child process that std::cout gets its formatting state back at
 * exit.
 */
#include <quort/test/unit_test_log.hpp>

#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_log_formatter.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/xml_log_formatter.hpp>

#include "log/held_log_entries.hpp"
#include "log/log_sinks.hpp"

#include "../support/current_case.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace quort::unit_test;
using quort::execution_exception;
using quort_tests::is_well_formed_xml;
using quort_tests::run_in_test_case;

namespace {

class UnitTestLog : public ::testing::Test {
protected:
    // The reset comes first because it ends by selecting std::cout; in the other order the output
    // would miss m_out.
    void SetUp() override
    {
        reset_log();
        unit_test_log.set_stream(m_out);
    }

    // m_out is destroyed with the fixture right after this, and the log touches a stream when it
    // leaves it, so the log has to be moved to std::cout while m_out still exists.
    void TearDown() override { reset_log(); }

    static void reset_log()
    {
        // Clears the checkpoint as well: a checkpoint after a bare begin has
        // no location and an empty message means none.
        unit_test_log << log::begin() << log::checkpoint(const_string()) << log::end();
        // The setters come after end() because the log ignores them while an entry is open, and a
        // test that stopped halfway may have left one open.
        unit_test_log.set_stream(std::cout);
        unit_test_log.set_threshold_level(ll_error);
        unit_test_log.set_format(of_clf);
    }

    // Writes one complete entry. The first statement only records the location; the second opens
    // the entry at the given level if the threshold lets it through.
    static void write_entry(const_string file, std::uint32_t line, log_level lev, const_string value)
    {
        unit_test_log << log::begin() << log::file(file) << log::line(line);
        // The temporary returned by unit_test_log(lev) finishes the entry when it is destroyed at
        // the semicolon, which is why no log::end() follows.
        unit_test_log(lev) << value;
    }

    // Entries written without test_start and test_finish have no root element, and several
    // siblings in a row are not a well-formed document. The wrapper adds the root for the check
    // only. Tests that do call test_start check m_out directly.
    std::string xml_log() const { return "<TestLog>" + m_out.str() + "</TestLog>"; }

    std::ostringstream m_out;
};

// The run of one suite "Test Program" holding one case t whose check writes
// an error entry v at a.cpp line 12 and takes 250 microseconds.
void log_example_run()
{
    test_suite& master = *new test_suite("Test Program");
    // The calls are made from inside a running case so that current_test_case() has a case to
    // return and the error text can name it: error in "t".
    run_in_test_case("t", [&] {
        test_case const& t = framework::current_test_case();
        unit_test_log.test_start(1);
        unit_test_log.test_unit_start(master);
        unit_test_log.test_unit_start(t);
        // Here the level is streamed as a manipulator, not given through unit_test_log(level), so
        // no temporary closes the entry and log::end() must do it.
        unit_test_log << log::begin() << log::file("a.cpp") << log::line(12) << ll_error << "v" << log::end();
        // The 250 shows up as "testing time: 250mks" in the readable format and as
        // <TestingTime>250</TestingTime> in XML. The 0 given for the suite leaves no time in
        // either expected text.
        unit_test_log.test_unit_finish(t, 250);
        unit_test_log.test_unit_finish(master, 0);
        unit_test_log.test_finish();
    });
}

TEST_F(UnitTestLog, HumanReadableExampleAtTestSuiteLevel)
{
    // Has to precede log_example_run, which writes straight away. At this threshold the enter and
    // leave lines appear, and the error, being of a higher level, still does.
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
    // reset_log left the threshold at ll_error, so the four enter and leave lines of the run
    // disappear while the opening line and the error stay.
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
    // In XML the entry does not repeat the case name; the enclosing TestCase element carries it.
    // The root comes from test_start and test_finish, so this output is checked without xml_log().
    EXPECT_EQ("<TestLog><TestSuite name=\"Test Program\"><TestCase name=\"t\"><Error file=\"a.cpp\" "
              "line=\"12\">v</Error><TestingTime>250</TestingTime></TestCase></TestSuite></TestLog>",
              m_out.str());
    EXPECT_TRUE(is_well_formed_xml(m_out.str()));
}

TEST_F(UnitTestLog, RunFrameIsWrittenAtEveryThreshold)
{
    test_suite& ts = *new test_suite("s");
    // ll_nothing silences the suite's start, skip and finish, yet the root element must still be
    // opened and closed, or the file would not be an XML document.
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
    // Only ll_success and ll_test_suite satisfy lev <= ll_test_suite, so the first two rounds
    // expect the three lines and the other seven expect an empty string.
    for (log_level lev : levels) {
        // Emptied per round, because the expected text covers the events of one threshold only.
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
    // Pairs an error code with the last threshold at which its report still appears. The bound is
    // inclusive: ec_timeout is shown up to and including ll_system_error, and is gone at
    // ll_fatal_error and ll_nothing.
    struct row {
        execution_exception::error_code code;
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
            // Counts in int because an enum has no ++, and so runs through the thresholds from
            // ll_success to ll_nothing for the current code.
            for (int lev = ll_success; lev <= ll_nothing; ++lev) {
                m_out.str("");
                unit_test_log.set_threshold_level(static_cast<log_level>(lev));
                // An exception brings no file or line of its own, hence "unknown location(0)". The
                // expected text also relies on reset_log having cleared the checkpoint; otherwise
                // a "last checkpoint" line would follow.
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
        // Left without log::end() on purpose: exception_caught has to finish it, so that "open"
        // ends its line before the exception text starts.
        unit_test_log << log::begin() << log::file("g.cpp") << log::line(9) << ll_error << "open";
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_cpp_exception, "boom"));
        // The second report repeats "f.cpp(8): last checkpoint: here", which shows that reporting
        // a checkpoint does not use it up.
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
    // A different case from the running "c", so the test also shows that the finished unit need
    // not be the current one for the checkpoint to be cleared.
    test_case& other = *new test_case("o", callback0<ut_detail::unused>([] {}));
    run_in_test_case("c", [&] {
        unit_test_log << log::begin() << log::file("f.cpp") << log::line(1) << log::checkpoint("kept");
        // At the default ll_error the finish event is filtered out, and the checkpoint survives
        // with it: the report of e1 still ends with "f.cpp(1): last checkpoint: kept".
        unit_test_log.test_unit_finish(other, 0);
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_cpp_exception, "e1"));

        unit_test_log.set_threshold_level(ll_test_suite);
        // Now the event passes the threshold, writes "Leaving test case" and drops the checkpoint,
        // so e2 is reported without one.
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
        // The file name puts angle brackets into an attribute and the message puts an ampersand
        // into element text, so both places where escaping is needed are covered.
        unit_test_log << log::begin() << log::file("f<1>.cpp") << log::line(4) << log::checkpoint("a & b");
        // The empty exception text leaves the LastCheckpoint element as the only content of
        // Exception.
        unit_test_log.exception_caught(execution_exception(execution_exception::ec_timeout, ""));
    });
    EXPECT_EQ("<Exception name=\"c\"><LastCheckpoint file=\"f&lt;1&gt;.cpp\" line=\"4\">a &amp; "
              "b</LastCheckpoint></Exception>",
              m_out.str());
    EXPECT_TRUE(is_well_formed_xml(xml_log()));
}

TEST_F(UnitTestLog, ValuesBelowTheThresholdAreDropped)
{
    write_entry("f.cpp", 1, ll_warning, "w");
    // write_entry has already finished its entry, so this is an end with nothing open; it must
    // write nothing either.
    unit_test_log << log::end();
    EXPECT_EQ("", m_out.str());
}

TEST_F(UnitTestLog, SuccessEntryAtSuccessThresholdIsAnInformation)
{
    unit_test_log.set_threshold_level(ll_success);
    // A success entry is printed with its location and the word "info", unlike a message entry,
    // which the readable format prints as the bare text.
    write_entry("f.cpp", 3, ll_success, "check x passed");
    EXPECT_EQ("f.cpp(3): info: check x passed\n", m_out.str());
}

TEST_F(UnitTestLog, EntryOfOnlyEmptyValuesWritesNothingAndOpensNothing)
{
    unit_test_log << log::begin() << log::file("f.cpp") << log::line(1);
    // An entry opens with its first non-empty value. Three empty values of different types
    // therefore leave out even the "fatal error" prefix.
    unit_test_log(ll_fatal_error) << "" << const_string() << std::string();
    EXPECT_EQ("", m_out.str());

    // No entry is open, so the threshold can be set.
    unit_test_log.set_threshold_level(ll_nothing);
    write_entry("f.cpp", 1, ll_fatal_error, "dropped");
    EXPECT_EQ("", m_out.str());
}

TEST_F(UnitTestLog, BackslashesInFileNamesBecomeSlashes)
{
    unit_test_log.set_threshold_level(ll_message);
    unit_test_log.set_format(of_xml);
    // The doubled backslashes are C++ escapes; the name passed is a\b\c. The expected text has
    // a/b/c in both the entry and the checkpoint, so the change has to happen before either uses
    // the name.
    unit_test_log << log::begin() << log::file("a\\b\\c") << log::line(5) << log::checkpoint("cp");
    unit_test_log(ll_message) << "m";
    run_in_test_case(
        "c", [] { unit_test_log.exception_caught(execution_exception(execution_exception::ec_cpp_exception, "e")); });
    EXPECT_EQ("<Message file=\"a/b/c\" line=\"5\">m</Message>"
              "<Exception name=\"c\">e<LastCheckpoint file=\"a/b/c\" line=\"5\">cp</LastCheckpoint></Exception>",
              m_out.str());
    EXPECT_TRUE(is_well_formed_xml(xml_log()));
}

TEST_F(UnitTestLog, CollectorFinishesTheEntryOnceAtTheEndOfTheExpression)
{
    unit_test_log.set_format(of_xml);
    unit_test_log << log::begin() << log::file("f.cpp") << log::line(2);
    // Below ll_error, so it opens nothing, and the begin on the next line has no entry to finish.
    unit_test_log(ll_message) << "dropped, below the threshold";
    unit_test_log << log::begin() << log::file("f.cpp") << log::line(3);
    // A single expression with a checkpoint in its middle: the checkpoint must not split the
    // entry, and the three values join to "abc". The closing tag appears once, when the temporary
    // dies at the semicolon.
    unit_test_log(ll_fatal_error) << "a" << log::checkpoint("cp") << "b" << std::string("c");
    // The entry is closed now, so the threshold takes effect.
    unit_test_log.set_threshold_level(ll_nothing);
    write_entry("f.cpp", 4, ll_fatal_error, "dropped, threshold nothing");
    EXPECT_EQ("<FatalError file=\"f.cpp\" line=\"3\">abc</FatalError>", m_out.str());
    EXPECT_TRUE(is_well_formed_xml(xml_log()));
}

TEST_F(UnitTestLog, BeginFinishesAnOpenEntry)
{
    unit_test_log.set_threshold_level(ll_message);
    // No log::end() appears: the second begin finishes "first" and the third finishes "second".
    // The third is followed by no value, so it leaves no entry open behind it.
    unit_test_log << log::begin() << ll_message << "first" << log::begin() << ll_message << "second" << log::begin();
    EXPECT_EQ("first\nsecond\n", m_out.str());
}

TEST_F(UnitTestLog, SettingsAreIgnoredWhileAnEntryIsOpen)
{
    std::ostringstream other;
    unit_test_log.set_threshold_level(ll_message);
    // The value "a" opens the entry, and from here until log::end() the three setters below must
    // have no effect.
    unit_test_log << log::begin() << ll_message << "a";
    unit_test_log.set_stream(other);
    unit_test_log.set_threshold_level(ll_nothing);
    unit_test_log.set_format(of_xml);
    // Arrives in m_out next to "a" in the readable format, although another stream, ll_nothing and
    // of_xml were requested in between.
    unit_test_log << "b" << log::end();

    // Written after the entry has closed, this shows that the ignored settings were dropped and
    // not merely postponed: stream, threshold and format are still the old ones.
    write_entry("f.cpp", 1, ll_message, "still clf, same stream");
    EXPECT_EQ("ab\nstill clf, same stream\n", m_out.str());

    unit_test_log.set_format(of_xml);
    write_entry("f.cpp", 2, ll_message, "xml");
    EXPECT_EQ("ab\nstill clf, same stream\n<Message file=\"f.cpp\" line=\"2\">xml</Message>", m_out.str());

    unit_test_log.set_stream(other);
    write_entry("f.cpp", 3, ll_message, "other");
    EXPECT_EQ("<Message file=\"f.cpp\" line=\"3\">other</Message>", other.str());
    // The local stream other is destroyed before TearDown runs, so the log has to leave it here.
    unit_test_log.set_stream(m_out);
}

TEST_F(UnitTestLog, InvalidThresholdIsIgnored)
{
    unit_test_log.set_threshold_level(ll_message);
    // Had the invalid level replaced the threshold or reset it to ll_error, the message below
    // could go missing; the previous ll_message stays in force.
    unit_test_log.set_threshold_level(ll_invalid);
    write_entry("f.cpp", 1, ll_message, "shown");
    EXPECT_EQ("shown\n", m_out.str());
}

TEST_F(UnitTestLog, LevelsWithoutAnEntryKindWriteNothing)
{
    // Such an entry stays open, but the formatter must never see values or
    // an end without a start: the XML would no longer be well-formed.
    unit_test_log.set_threshold_level(ll_success);
    unit_test_log.set_format(of_xml);
    // Both levels pass the ll_success threshold but have no entry form of their own, so the
    // formatter has nothing to start for them.
    log_level const kindless[] = {ll_test_suite, ll_nothing};
    for (log_level lev : kindless) {
        unit_test_log << log::begin() << log::file("f.cpp") << log::line(1);
        // The first way to write such an entry, through the temporary; the statement after it
        // takes the second way, with the level as a manipulator.
        unit_test_log(lev) << "a"
                           << "b";
        unit_test_log << log::begin() << lev << "c";
        unit_test_log.set_threshold_level(ll_nothing); // ignored: the entry is open
        unit_test_log << log::end();
        // Doubles as proof that ll_nothing was ignored above: had it been accepted, this Info
        // element would be missing. One is expected per round, hence ok + ok.
        write_entry("f.cpp", 2, ll_success, "ok");
    }
    std::string const ok = "<Info file=\"f.cpp\" line=\"2\">ok</Info>";
    EXPECT_EQ(ok + ok, m_out.str());
    EXPECT_TRUE(is_well_formed_xml(xml_log()));
}

TEST_F(UnitTestLog, TestAbortedWritesAMessageEntry)
{
    unit_test_log.test_aborted();
    EXPECT_EQ("", m_out.str()) << "a message is below the default threshold";

    unit_test_log.set_threshold_level(ll_message);
    unit_test_log.test_aborted();
    EXPECT_EQ("Test is aborted\n", m_out.str());

    m_out.str("");
    unit_test_log.set_format(of_xml);
    unit_test_log.test_aborted();
    std::smatch m;
    // Kept in a named string because std::smatch stores iterators into the text it matched; a
    // temporary would be gone when m[1] and m[2] are read.
    std::string const out = m_out.str();
    // An ASSERT, since the captures read below exist only after a match. The pattern leaves the
    // line number open, because it moves whenever the library source is edited.
    ASSERT_TRUE(
        std::regex_match(out, m, std::regex("<Message file=\"([^\"]*)\" line=\"([0-9]+)\">Test is aborted</Message>")))
        << out;
    EXPECT_EQ("test/impl/unit_test_log", m[1].str());
    EXPECT_NE("0", m[2].str());
    EXPECT_TRUE(is_well_formed_xml(xml_log()));
}

TEST_F(UnitTestLog, WouldLogTellsWhetherAValueAtALevelIsWritten)
{
    unit_test_log.set_threshold_level(ll_warning);
    EXPECT_FALSE(unit_test_log.would_log(ll_success));
    EXPECT_FALSE(unit_test_log.would_log(ll_message));
    EXPECT_TRUE(unit_test_log.would_log(ll_warning));
    EXPECT_TRUE(unit_test_log.would_log(ll_fatal_error));
    // ll_nothing lies above the threshold but is not a level at which a value can be written, so a
    // plain comparison with the threshold is not enough.
    EXPECT_FALSE(unit_test_log.would_log(ll_nothing));
    unit_test_log.set_threshold_level(ll_success);
    EXPECT_TRUE(unit_test_log.would_log(ll_success));
    // Likewise ll_test_suite at threshold ll_success: unit events use this level, but a value
    // given at it produces no entry.
    EXPECT_FALSE(unit_test_log.would_log(ll_test_suite));
}

TEST_F(UnitTestLog, SetFormatterReplacesTheFormatter)
{
    unit_test_log.set_threshold_level(ll_message);
    unit_test_log.set_formatter(new output::xml_log_formatter);
    write_entry("f.cpp", 1, ll_message, "x");
    // The replacement changes neither threshold nor stream: "y" follows the XML element directly
    // in m_out.
    unit_test_log.set_formatter(new output::compiler_log_formatter);
    write_entry("f.cpp", 1, ll_message, "y");
    EXPECT_EQ("<Message file=\"f.cpp\" line=\"1\">x</Message>y\n", m_out.str());
}

TEST_F(UnitTestLog, BeginPutsTheRecordedStreamStateBack)
{
    unit_test_log.set_threshold_level(ll_success);
    m_out << std::hex;
    m_out.precision(2);
    write_entry("f.cpp", 255, ll_success, "v");
    EXPECT_EQ("f.cpp(255): info: v\n", m_out.str());
    // 6 is the standard default precision, so the 2 set above was undone as well as the number
    // base.
    EXPECT_EQ(6, m_out.precision());
}

TEST_F(UnitTestLog, ReplacingTheStreamPutsItsStateBack)
{
    std::ostringstream first;
    std::ios_base::fmtflags const flags = first.flags();
    // The state of first is recorded here, before the changes below, and is put back when the log
    // moves on to m_out. No entry is written in between, so the restoring cannot come from begin.
    unit_test_log.set_stream(first);
    first.setf(std::ios_base::hex, std::ios_base::basefield);
    first.setf(std::ios_base::showpos);
    first.precision(3);
    first.width(11);
    unit_test_log.set_stream(m_out);
    EXPECT_EQ(flags, first.flags());
    EXPECT_EQ(6, first.precision());
    EXPECT_EQ(0, first.width());
}

// Entries made before the run starts the log wait for its opening, in the
// stream in force then, and the log stays one whole document.
TEST_F(UnitTestLog, HeldEntriesFollowTheOpeningOfTheLog)
{
    unit_test_log.set_format(of_xml);
    ut_detail::hold_log_entries();
    // Passes the ll_error threshold but is kept back, since no run has opened the log yet.
    write_entry("a.cpp", 1, ll_error, "first");
    std::ostringstream later;
    // Moved while an entry is waiting: the held text must follow to the stream in use at
    // test_start, and m_out must stay empty to the end.
    unit_test_log.set_stream(later);
    // Holding does not suspend the threshold; this warning does not appear later.
    write_entry("a.cpp", 2, ll_warning, "below the threshold");
    write_entry("a.cpp", 3, ll_fatal_error, "second");
    EXPECT_EQ("", m_out.str());
    EXPECT_EQ("", later.str());
    // Opens the root element and then releases the two held entries, so they precede the one
    // written during the run.
    unit_test_log.test_start(1);
    write_entry("a.cpp", 4, ll_error, "in the run");
    unit_test_log.test_finish();
    // Nothing is waiting any more, so this must not write the entries a second time or add text
    // after the closing tag.
    ut_detail::write_held_log_entries();
    std::string const expected = "<TestLog><Error file=\"a.cpp\" line=\"1\">first</Error>"
                                 "<FatalError file=\"a.cpp\" line=\"3\">second</FatalError>"
                                 "<Error file=\"a.cpp\" line=\"4\">in the run</Error></TestLog>";
    EXPECT_EQ(expected, later.str());
    EXPECT_TRUE(is_well_formed_xml(later.str()));
    EXPECT_EQ("", m_out.str());
    // The log puts back the state of the stream it leaves, so it must leave
    // this one while it still exists.
    unit_test_log.set_stream(m_out);
}

TEST_F(UnitTestLog, HeldEntriesAreWrittenWhenNoRunStarts)
{
    ut_detail::hold_log_entries();
    write_entry("a.cpp", 12, ll_error, "v");
    EXPECT_EQ("", m_out.str());
    // Without a test_start this call is what releases the entry. It goes to m_out with no opening
    // line before it.
    ut_detail::write_held_log_entries();
    // No test case is running, and the name printed in its place is init_unit_test_suite.
    EXPECT_EQ("a.cpp(12): error in \"init_unit_test_suite\": v\n", m_out.str());
    // Holding is over after the release, so this entry is written at once.
    write_entry("a.cpp", 13, ll_error, "w");
    EXPECT_EQ("a.cpp(12): error in \"init_unit_test_suite\": v\na.cpp(13): error in \"init_unit_test_suite\": w\n",
              m_out.str());
}

TEST_F(UnitTestLog, AnEntryLeftOpenIsFinishedInTheHeldText)
{
    unit_test_log.set_format(of_xml);
    ut_detail::hold_log_entries();
    // Has no log::end(). test_start must close it within the held text, or the root element would
    // open inside an unfinished Error element.
    unit_test_log << log::begin() << log::file("a.cpp") << log::line(5) << ll_error << "open";
    unit_test_log.test_start(1);
    unit_test_log.test_finish();
    EXPECT_EQ("<TestLog><Error file=\"a.cpp\" line=\"5\">open</Error></TestLog>", m_out.str());
}

// Runs after the log's own clean-up, since it is registered before the log's
// state is first built, and reports through the exit code.
void check_cout_state_at_exit()
{
    // Compares with the standard defaults: decimal base, no plus sign, precision 6, width 0. The
    // flags are masked so that other formatting flags do not influence the result.
    bool const restored = (std::cout.flags() & std::ios_base::basefield) == std::ios_base::dec &&
                          !(std::cout.flags() & std::ios_base::showpos) && std::cout.precision() == 6 &&
                          std::cout.width() == 0;
    // Runs during exit processing, where calling exit again is undefined; _exit ends the process
    // at once with the status the parent checks.
    _exit(restored ? 0 : 1);
}

// The log with a sink beside its own, as the JUnit file has
// it: a human-readable formatter with a stream and a threshold of its own.
class UnitTestLogRecorder : public UnitTestLog {
protected:
    void SetUp() override
    {
        // The base goes first, so the log is already at its defaults and on m_out when the
        // recorder joins it.
        UnitTestLog::SetUp();
        ut_detail::add_log_sink(m_recorder, m_recorded, ll_message);
    }

    void TearDown() override
    {
        // The recorder and its stream are members of this fixture, so the log has to let go of
        // them before they are destroyed.
        ut_detail::remove_log_sink(m_recorder);
        UnitTestLog::TearDown();
    }

    output::compiler_log_formatter m_recorder;
    std::ostringstream m_recorded;
};

TEST_F(UnitTestLogRecorder, RecordsFromItsOwnThresholdWhateverTheLogShows)
{
    // The log itself shows nothing, so whatever is recorded got through on the recorder's own
    // ll_message threshold. "passed", at ll_success, falls below that and is missing from both
    // outputs.
    unit_test_log.set_threshold_level(ll_nothing);
    run_in_test_case("c", [&] {
        write_entry("a.cpp", 1, ll_success, "passed");
        write_entry("a.cpp", 2, ll_message, "said");
        write_entry("a.cpp", 3, ll_warning, "warned");
        write_entry("a.cpp", 4, ll_error, "failed");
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
    // The opposite case: the log now shows more than the recorder. "passed" appears in m_out only,
    // and the recorder's presence must neither hide nor repeat an entry there.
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

TEST_F(UnitTestLogRecorder, WouldLogCountsTheRecordedLevels)
{
    // With the log at ll_nothing, a true answer can only come from the recorder, whose lowest
    // level is ll_message.
    unit_test_log.set_threshold_level(ll_nothing);
    EXPECT_FALSE(unit_test_log.would_log(ll_success));
    EXPECT_TRUE(unit_test_log.would_log(ll_message));
    EXPECT_TRUE(unit_test_log.would_log(ll_fatal_error));

    // TearDown removes the same sink again, so removal has to accept a sink that is no longer
    // attached.
    ut_detail::remove_log_sink(m_recorder);
    EXPECT_FALSE(unit_test_log.would_log(ll_message));
}

TEST_F(UnitTestLogRecorder, AnEntryOpenOnlyForTheRecorderLeavesTheSettingsFree)
{
    unit_test_log.set_threshold_level(ll_error);
    // Below the log's ll_error, so the entry is open for the recorder alone.
    unit_test_log << log::begin() << ll_message << "open";
    // Must take effect although the recorder's entry is open; only an entry open in the log itself
    // blocks its settings. That is why "shown" reaches m_out below.
    unit_test_log.set_threshold_level(ll_message);
    unit_test_log << log::end();
    write_entry("a.cpp", 1, ll_message, "shown");
    EXPECT_EQ("shown\n", m_out.str());
    EXPECT_EQ("open\nshown\n", m_recorded.str());
}

TEST(UnitTestLogDeathTest, StreamStateIsPutBackAtExit)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // In the threadsafe style the child starts the program afresh, so the log's state has not been
    // built when the handler is registered. Exit work runs in reverse order of registration, so
    // the check comes after the log has put std::cout back.
    EXPECT_EXIT(
        {
            std::atexit(check_cout_state_at_exit);
            unit_test_log.set_stream(std::cout);
            std::cout.setf(std::ios_base::hex, std::ios_base::basefield);
            std::cout.setf(std::ios_base::showpos);
            std::cout.precision(2);
            std::cout.width(9);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
