#ifndef QUORT_TESTS_SUPPORT_UNIT_TEST_LOG_FIXTURE_HPP
#define QUORT_TESTS_SUPPORT_UNIT_TEST_LOG_FIXTURE_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/unit_test_log.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

namespace quort_tests {

// The log writing into a string, from its default settings, and put back to
// them afterwards.
class UnitTestLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_log();
        quort::unit_test::unit_test_log.set_stream(m_out);
    }

    void TearDown() override { reset_log(); }

    static void reset_log()
    {
        namespace ut = quort::unit_test;
        // Clears the checkpoint as well: a checkpoint after a bare begin has
        // no location and an empty message means none.
        ut::unit_test_log << ut::log::begin() << ut::log::checkpoint(ut::const_string()) << ut::log::end();
        ut::unit_test_log.set_stream(std::cout);
        ut::unit_test_log.set_threshold_level(ut::ll_error);
        ut::unit_test_log.set_format(ut::of_clf);
    }

    static void write_entry(quort::unit_test::const_string file, std::uint32_t line, quort::unit_test::log_level lev,
                            quort::unit_test::const_string value)
    {
        namespace ut = quort::unit_test;
        ut::unit_test_log << ut::log::begin() << ut::log::file(file) << ut::log::line(line);
        ut::unit_test_log(lev) << value;
    }

    std::string xml_log() const { return "<TestLog>" + m_out.str() + "</TestLog>"; }

    std::ostringstream m_out;
};

} // namespace quort_tests

#endif
