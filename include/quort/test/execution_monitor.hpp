#ifndef QUORT_TEST_EXECUTION_MONITOR_HPP
#define QUORT_TEST_EXECUTION_MONITOR_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>

namespace quort {

// The one failure report that leaves execution_monitor::execute. Its text
// lives in a process-wide buffer, so forming it allocates nothing.
class execution_exception {
public:
    enum error_code {
        ec_no_error = 0,
        ec_error = 200,
        ec_cpp_exception = 205,
        ec_system_error = 210,
        ec_timeout = 215,
        ec_fatal_error = 220,
        ec_system_fatal_error = 225
    };

    execution_exception(error_code ec, unit_test::const_string what_msg) : m_error_code(ec), m_what(what_msg) {}

    error_code code() const { return m_error_code; }
    unit_test::const_string what() const { return m_what; }

private:
    error_code m_error_code;
    unit_test::const_string m_what;
};

// Thrown by the assertion engine to end the current test case quietly.
class execution_aborted {};

} // namespace quort

#endif
