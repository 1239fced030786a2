/*
 * Checks how values streamed into the test log become entries. A begin with file and line sets the
 * location, the first non-empty value at a level that passes the threshold starts the entry, and
 * an end, another begin or the end of a collector expression finishes it. A new threshold is
 * ignored while an entry is open, so several tests set one to find out whether an entry is open.
 */
#include <quort/test/unit_test_log.hpp>

#include <quort/test/execution_monitor.hpp>

#include "../support/current_case.hpp"
#include "../support/unit_test_log_fixture.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace quort::unit_test;
using quort::execution_exception;
using quort_tests::is_well_formed_xml;
using quort_tests::run_in_test_case;
using quort_tests::UnitTestLog;

namespace {

TEST_F(UnitTestLog, ValuesBelowTheThresholdAreDropped)
{
    write_entry("f.cpp", 1, ll_warning, "w");
    // The dropped value opened no entry, so this end has nothing to finish and must not write a
    // line break.
    unit_test_log << log::end();
    EXPECT_EQ("", m_out.str());
}

TEST_F(UnitTestLog, SuccessEntryAtSuccessThresholdIsAnInformation)
{
    unit_test_log.set_threshold_level(ll_success);
    write_entry("f.cpp", 3, ll_success, "check x passed");
    EXPECT_EQ("f.cpp(3): info: check x passed\n", m_out.str());
}

TEST_F(UnitTestLog, EntryOfOnlyEmptyValuesWritesNothingAndOpensNothing)
{
    unit_test_log << log::begin() << log::file("f.cpp") << log::line(1);
    // The fatal level passes the default threshold, so only the emptiness of the three values can
    // keep the entry from starting.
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
    unit_test_log(ll_message) << "dropped, below the threshold";
    unit_test_log << log::begin() << log::file("f.cpp") << log::line(3);
    // The checkpoint in the middle only records state and does not split the entry: the values
    // before and after it join to "abc".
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
    // Each begin closes the entry before it, so "second" gets its line break from the third begin,
    // without an explicit end.
    unit_test_log << log::begin() << ll_message << "first" << log::begin() << ll_message << "second" << log::begin();
    EXPECT_EQ("first\nsecond\n", m_out.str());
}

TEST_F(UnitTestLog, LevelsWithoutAnEntryKindWriteNothing)
{
    // Such an entry stays open, but the formatter must never see values or
    // an end without a start: the XML would no longer be well-formed.
    unit_test_log.set_threshold_level(ll_success);
    unit_test_log.set_format(of_xml);
    // Both levels pass the ll_success threshold, so it is the missing entry kind that holds their
    // values back.
    log_level const kindless[] = {ll_test_suite, ll_nothing};
    for (log_level lev : kindless) {
        unit_test_log << log::begin() << log::file("f.cpp") << log::line(1);
        unit_test_log(lev) << "a"
                           << "b";
        unit_test_log << log::begin() << lev << "c";
        unit_test_log.set_threshold_level(ll_nothing); // ignored: the entry is open
        unit_test_log << log::end();
        // This shows up only if the threshold of ll_nothing was ignored and the open entry has
        // really ended.
        write_entry("f.cpp", 2, ll_success, "ok");
    }
    std::string const ok = "<Info file=\"f.cpp\" line=\"2\">ok</Info>";
    EXPECT_EQ(ok + ok, m_out.str());
    EXPECT_TRUE(is_well_formed_xml(xml_log()));
}

} // namespace
