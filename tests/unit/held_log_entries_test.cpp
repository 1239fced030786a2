#include <quort/test/unit_test_log.hpp>

#include "log/held_log_entries.hpp"

#include "../support/unit_test_log_fixture.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace quort::unit_test;
using quort_tests::is_well_formed_xml;
using quort_tests::UnitTestLog;

namespace {

// Entries made before the run starts the log wait for its opening, in the
// stream in force then, and the log stays one whole document.
TEST_F(UnitTestLog, HeldEntriesFollowTheOpeningOfTheLog)
{
    unit_test_log.set_format(of_xml);
    ut_detail::hold_log_entries();
    write_entry("a.cpp", 1, ll_error, "first");
    std::ostringstream later;
    unit_test_log.set_stream(later);
    write_entry("a.cpp", 2, ll_warning, "below the threshold");
    write_entry("a.cpp", 3, ll_fatal_error, "second");
    EXPECT_EQ("", m_out.str());
    EXPECT_EQ("", later.str());
    unit_test_log.test_start(1);
    write_entry("a.cpp", 4, ll_error, "in the run");
    unit_test_log.test_finish();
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
    ut_detail::write_held_log_entries();
    EXPECT_EQ("a.cpp(12): error in \"init_unit_test_suite\": v\n", m_out.str());
    write_entry("a.cpp", 13, ll_error, "w");
    EXPECT_EQ("a.cpp(12): error in \"init_unit_test_suite\": v\na.cpp(13): error in \"init_unit_test_suite\": w\n",
              m_out.str());
}

TEST_F(UnitTestLog, AnEntryLeftOpenIsFinishedInTheHeldText)
{
    unit_test_log.set_format(of_xml);
    ut_detail::hold_log_entries();
    unit_test_log << log::begin() << log::file("a.cpp") << log::line(5) << ll_error << "open";
    unit_test_log.test_start(1);
    unit_test_log.test_finish();
    EXPECT_EQ("<TestLog><Error file=\"a.cpp\" line=\"5\">open</Error></TestLog>", m_out.str());
}

} // namespace
