/*
 * Checks how the process-wide unit_test_log reacts when its stream, threshold, format or formatter
 * is changed. Entries go in through write_entry or the streaming operators, and the tests read the
 * result from the fixture's m_out or from a stream of their own. Changes made while the log has an
 * entry open are ignored, so a setting has to be made between entries. The log also records the
 * formatting state of a stream it is given and puts it back when an entry begins, when the stream
 * is replaced and at process exit.
 */
#include <quort/test/unit_test_log.hpp>

#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/xml_log_formatter.hpp>

#include "../support/unit_test_log_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <unistd.h>

using namespace quort::unit_test;
using quort_tests::UnitTestLog;

namespace {

TEST_F(UnitTestLog, SettingsAreIgnoredWhileAnEntryIsOpen)
{
    std::ostringstream other;
    unit_test_log.set_threshold_level(ll_message);
    // The threshold was lowered to ll_message first, so this entry is really open in the log,
    // which is what makes the next three settings calls ineffective.
    unit_test_log << log::begin() << ll_message << "a";
    unit_test_log.set_stream(other);
    unit_test_log.set_threshold_level(ll_nothing);
    unit_test_log.set_format(of_xml);
    unit_test_log << "b" << log::end();

    // A second entry shows that the ignored settings were dropped and not merely postponed until
    // the open entry ended.
    write_entry("f.cpp", 1, ll_message, "still clf, same stream");
    EXPECT_EQ("ab\nstill clf, same stream\n", m_out.str());

    // The same call as before now takes effect, since no entry is open.
    unit_test_log.set_format(of_xml);
    write_entry("f.cpp", 2, ll_message, "xml");
    EXPECT_EQ("ab\nstill clf, same stream\n<Message file=\"f.cpp\" line=\"2\">xml</Message>", m_out.str());

    unit_test_log.set_stream(other);
    write_entry("f.cpp", 3, ll_message, "other");
    EXPECT_EQ("<Message file=\"f.cpp\" line=\"3\">other</Message>", other.str());
    // The stream named other is local, so the log must be pointed back at m_out before it is
    // destroyed.
    unit_test_log.set_stream(m_out);
}

TEST_F(UnitTestLog, InvalidThresholdIsIgnored)
{
    unit_test_log.set_threshold_level(ll_message);
    unit_test_log.set_threshold_level(ll_invalid);
    write_entry("f.cpp", 1, ll_message, "shown");
    EXPECT_EQ("shown\n", m_out.str());
}

// A value passes from the threshold upwards, but ll_nothing is refused although it lies above
// ll_fatal_error as a threshold. ll_test_suite is refused even at ll_success, because it selects
// unit events and is not a level for values.
TEST_F(UnitTestLog, WouldLogTellsWhetherAValueAtALevelIsWritten)
{
    unit_test_log.set_threshold_level(ll_warning);
    EXPECT_FALSE(unit_test_log.would_log(ll_success));
    EXPECT_FALSE(unit_test_log.would_log(ll_message));
    EXPECT_TRUE(unit_test_log.would_log(ll_warning));
    EXPECT_TRUE(unit_test_log.would_log(ll_fatal_error));
    EXPECT_FALSE(unit_test_log.would_log(ll_nothing));
    unit_test_log.set_threshold_level(ll_success);
    EXPECT_TRUE(unit_test_log.would_log(ll_success));
    EXPECT_FALSE(unit_test_log.would_log(ll_test_suite));
}

TEST_F(UnitTestLog, SetFormatterReplacesTheFormatter)
{
    unit_test_log.set_threshold_level(ll_message);
    unit_test_log.set_formatter(new output::xml_log_formatter);
    write_entry("f.cpp", 1, ll_message, "x");
    unit_test_log.set_formatter(new output::compiler_log_formatter);
    write_entry("f.cpp", 1, ll_message, "y");
    // The XML entry ends without a line break, so the line of the second formatter follows it
    // directly.
    EXPECT_EQ("<Message file=\"f.cpp\" line=\"1\">x</Message>y\n", m_out.str());
}

TEST_F(UnitTestLog, BeginPutsTheRecordedStreamStateBack)
{
    unit_test_log.set_threshold_level(ll_success);
    m_out << std::hex;
    m_out.precision(2);
    write_entry("f.cpp", 255, ll_success, "v");
    EXPECT_EQ("f.cpp(255): info: v\n", m_out.str());
    EXPECT_EQ(6, m_out.precision());
}

TEST_F(UnitTestLog, ReplacingTheStreamPutsItsStateBack)
{
    std::ostringstream first;
    // The flags are read before the log gets the stream, so they are the state it should return
    // to. The later checks for 6 and 0 are the standard defaults for precision and width.
    std::ios_base::fmtflags const flags = first.flags();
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

// Runs after the log's own clean-up, since it is registered before the log's
// state is first built, and reports through the exit code.
void check_cout_state_at_exit()
{
    bool const restored = (std::cout.flags() & std::ios_base::basefield) == std::ios_base::dec &&
                          !(std::cout.flags() & std::ios_base::showpos) && std::cout.precision() == 6 &&
                          std::cout.width() == 0;
    // _exit ends the process at once with this status, skipping the remaining exit handlers;
    // std::exit must not be called again from inside a handler.
    _exit(restored ? 0 : 1);
}

// The threadsafe style runs the test in a freshly started process, where earlier tests have not
// yet built the log's state. That matters because exit handlers run in reverse order of
// registration: the check has to be registered before set_stream touches the log, so that it runs
// last.
TEST(UnitTestLogDeathTest, StreamStateIsPutBackAtExit)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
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
