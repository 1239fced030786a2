#include <quort/test/unit_test_monitor.hpp>

#include <quort/test/detail/case_fixture.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_parameters.hpp>

#include "monitor/library_reporting.hpp"
#include "running/running_case.hpp"
#include "running/context_stack.hpp"
#include "running/sections.hpp"
#include "foundation/singleton_instance.hpp"

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quort {
namespace unit_test {

namespace {

using monitor_result = unit_test_monitor_t::monitor_result;
using teardown_list = std::vector<std::unique_ptr<ut_detail::deferred_teardown>>;

// The body of the test case being run. Read once, when the wrapper starts, so
// a case run from inside another needs no restoring.
callback0<ut_detail::unused> const* current_body = nullptr;

// What the running body built to be torn down after it, in the order built;
// null while no body runs.
teardown_list* s_teardowns = nullptr;
ut_detail::deferred_teardown* s_tearing_down = nullptr;

// How the run of the current body ended: it returned, or it skipped the
// case. Read, as the body is, when the wrapper starts.
struct body_end {
    bool returned = false;
    bool skipped = false;
};
body_end* current_end = nullptr;

} // namespace

namespace ut_detail {

// The wrappers have names a crash stack can see, even without the debugging
// information, so that it leaves their frames out as the library's.

// Turns the current body, which returns nothing, into the int-returning
// callback that the execution monitor runs. One callback over it serves every
// test case, so running a case allocates nothing.
struct zero_return_wrapper {
    int operator()() const
    {
        body_end& end = *current_end;
        end = body_end();
        try {
            (*current_body)();
            end.returned = true;
        } catch (execution_skipped const&) {
            // The case skipped itself; the skip is noted where it was made.
            end.skipped = true;
        }
        return 0;
    }
};

struct teardown_wrapper {
    int operator()() const
    {
        try {
            s_tearing_down->tear_down();
        } catch (execution_skipped const&) {
        }
        return 0;
    }
};

} // namespace ut_detail

namespace {

monitor_result result_for(execution_exception::error_code code)
{
    switch (code) {
        case execution_exception::ec_no_error: return unit_test_monitor_t::mr_ok;
        case execution_exception::ec_system_error: return unit_test_monitor_t::mr_system_error;
        case execution_exception::ec_timeout: return unit_test_monitor_t::mr_timeout;
        case execution_exception::ec_fatal_error:
        case execution_exception::ec_system_fatal_error: return unit_test_monitor_t::mr_fatal_error;
        default: return unit_test_monitor_t::mr_error;
    }
}

monitor_result report(execution_exception const& ex)
{
    detail::reporting_scope const reporting;
    framework::exception_caught(ex);
    framework::test_unit_aborted();
    return result_for(ex.code());
}

monitor_result more_severe(monitor_result a, monitor_result b) { return a < b ? a : b; }

} // namespace

namespace ut_detail {

void defer_teardown(deferred_teardown* t)
{
    std::unique_ptr<deferred_teardown> owned(t);
    if (!s_teardowns)
        throw std::logic_error("A test case fixture is built outside a running test case");
    s_teardowns->push_back(std::move(owned));
}

} // namespace ut_detail

unit_test_monitor_t::monitor_result unit_test_monitor_t::execute_and_translate(test_case const& tc)
{
    if (!tc.test_func())
        return report(execution_exception(execution_exception::ec_error, "test case has no body"));

    static callback0<int> const run_current_body{ut_detail::zero_return_wrapper()};
    static callback0<int> const run_teardown{ut_detail::teardown_wrapper()};

    // Runs one part of the test case under the monitor: its body, or the
    // tear down of what the body built.
    auto const run_part = [&](callback0<int> const& part) {
        execution_exception failure(execution_exception::ec_no_error, const_string());
        try {
            if (execute_reporting_signals(part, runtime_config::catch_sys_errors(), static_cast<int>(tc.timeout),
                                          failure))
                return mr_ok;
        } catch (execution_exception const& ex) {
            return report(ex);
        }
        return report(failure);
    };
    ut_detail::case_sections_slot sections;
    body_end end;
    auto const run_once = [&] {
        // A fatal signal leaves the body by a long jump, which runs no
        // destructor; what the body built lives in this frame, above the
        // jump's target, and is torn down here, in reverse order, however the
        // body ended.
        teardown_list teardowns;
        teardown_list* const outer_teardowns = std::exchange(s_teardowns, &teardowns);
        ut_detail::case_context_scope contexts;
        current_body = &tc.test_func();
        current_end = &end;
        monitor_result result;
        {
            ut_detail::section_run_scope const in_sections(sections);
            result = run_part(run_current_body);
        }
        contexts.body_ended();
        s_teardowns = outer_teardowns;
        // A critical check failed on another thread, which could not stop the
        // body: the case is aborted as if it had failed here.
        if (ut_detail::abort_left_to_report())
            framework::test_unit_aborted();

        for (; !teardowns.empty(); teardowns.pop_back()) {
            s_tearing_down = teardowns.back().get();
            result = more_severe(result, run_part(run_teardown));
        }
        return result;
    };

    // The body runs once for each leaf of its sections, once when it has
    // none, each run under the case's time limit; a skip ends the case, and
    // so does a failure for which the run driver stops the whole run.
    monitor_result result = run_once();
    while (!end.skipped && result > mr_fatal_error && sections && sections->tracker.next_run(end.returned)) {
        ut_detail::section_run_starting();
        result = more_severe(result, run_once());
    }
    return result;
}

template class singleton<unit_test_monitor_t>;

} // namespace unit_test
} // namespace quort
