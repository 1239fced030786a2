#include <quort/test/unit_test_monitor.hpp>

#include <quort/test/framework.hpp>
#include <quort/test/unit_test_parameters.hpp>

namespace quort {
namespace unit_test {

namespace {

// The body of the test case being run. Read once, when the wrapper starts, so
// a case run from inside another needs no restoring.
callback0<ut_detail::unused> const* current_body = nullptr;

// Turns the current body, which returns nothing, into the int-returning
// callback that the execution monitor runs. One callback over it serves every
// test case, so running a case allocates nothing.
struct zero_return_wrapper {
    int operator()() const
    {
        (*current_body)();
        return 0;
    }
};

unit_test_monitor_t::monitor_result result_for(execution_exception::error_code code)
{
    switch (code) {
    case execution_exception::ec_no_error:
        return unit_test_monitor_t::mr_ok;
    case execution_exception::ec_system_error:
        return unit_test_monitor_t::mr_system_error;
    case execution_exception::ec_timeout:
        return unit_test_monitor_t::mr_timeout;
    case execution_exception::ec_fatal_error:
    case execution_exception::ec_system_fatal_error:
        return unit_test_monitor_t::mr_fatal_error;
    default:
        return unit_test_monitor_t::mr_error;
    }
}

} // namespace

unit_test_monitor_t::monitor_result unit_test_monitor_t::execute_and_translate(test_case const& tc)
{
    static callback0<int> const run_current_body{zero_return_wrapper()};
    current_body = &tc.test_func();
    try {
        execute(run_current_body, runtime_config::catch_sys_errors(),
                static_cast<int>(tc.timeout));
    } catch (execution_exception const& ex) {
        framework::exception_caught(ex);
        framework::test_unit_aborted();
        return result_for(ex.code());
    }
    return mr_ok;
}

} // namespace unit_test
} // namespace quort
