#include <quort/test/framework.hpp>
#include <quort/test/unit_test_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>

namespace quort {
namespace unit_test {

namespace {

// Turns a body that returns nothing into the int-returning callback that
// the execution monitor runs.
struct zero_return_wrapper {
    explicit zero_return_wrapper(callback0<ut_detail::unused> const& callback) : m_callback(callback) {}

    int operator()() const
    {
        m_callback();
        return 0;
    }

    callback0<ut_detail::unused> const& m_callback;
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
    try {
        execute(callback0<int>(zero_return_wrapper(tc.test_func())), runtime_config::catch_sys_errors(),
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
