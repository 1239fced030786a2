/*
 * Supplies fixed wording for the report: a name for each execution error code, and a placeholder
 * run for the file to hold until real results replace it.
 */
#include "junit/detail/error_kinds.hpp"

#include "foundation/clock.hpp"

#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

const_string error_code_name(execution_exception::error_code code)
{
    switch (code) {
        case execution_exception::ec_no_error: return "no_error";
        case execution_exception::ec_error: return "error";
        case execution_exception::ec_cpp_exception: return "cpp_exception";
        case execution_exception::ec_system_error: return "system_error";
        case execution_exception::ec_timeout: return "timeout";
        case execution_exception::ec_fatal_error: return "fatal_error";
        case execution_exception::ec_system_fatal_error: return "system_fatal_error";
    }
    // Reached only by a value outside the listed enumerators, which then reads as a general error.
    return "error";
}

// The one suite holds one case in error, so a reader sees a failure rather than an empty run.
junit_run provisional_run(const_string name)
{
    junit_case incomplete;
    incomplete.name = "run";
    incomplete.result = junit_case::error;
    incomplete.message = "the test program ended before writing its results";
    incomplete.type = "incomplete_run";

    junit_suite suite;
    suite.name.assign(name.begin(), name.size());
    suite.classname = suite.name;
    suite.timestamp = local_timestamp();
    suite.cases.push_back(std::move(incomplete));

    junit_run run;
    // Copied before the suite is moved below, which leaves its name unspecified.
    run.name = suite.name;
    run.hostname = host_name();
    run.suites.push_back(std::move(suite));
    return run;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
