#include <quort/test/framework.hpp>
#include <quort/test/progress_monitor.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "monitor/library_reporting.hpp"
#include "running/check_context.hpp"
#include "foundation/first_use.hpp"
#include "run/detail/observer_list.hpp"
#include "running/fast_path.hpp"
#include "running/running_case.hpp"

#include <cstddef>
#include <mutex>
#include <vector>

namespace quort {
namespace unit_test {

namespace {

// Observers may be registered during static initialisation.
first_use<std::vector<test_observer*>> s_observers;

void observers_changed()
{
    // By instance, as the list may change before the file-static references
    // of this unit are bound.
    test_observer const* const collector = &results_collector_t::instance();
    test_observer const* const log = &unit_test_log_t::instance();
    test_observer const* const progress = &progress_monitor_t::instance();
    std::size_t collectors = 0;
    bool others = false;
    for (test_observer const* to : s_observers.get()) {
        if (to == collector)
            ++collectors;
        else if (to != log && to != progress)
            others = true;
    }
    ut_detail::fast_path_observers(collectors == 1 && !others);
}

} // namespace

namespace ut_detail {

std::vector<test_observer*> const& registered_observers() { return s_observers.get(); }

} // namespace ut_detail

namespace framework {

// Under the report mutex, as checks on other threads walk the list.

void register_observer(test_observer& to)
{
    std::lock_guard<std::recursive_mutex> const lock(ut_detail::report_mutex());
    s_observers.get().push_back(&to);
    observers_changed();
}

void reset_observers()
{
    std::lock_guard<std::recursive_mutex> const lock(ut_detail::report_mutex());
    s_observers.get().clear();
    observers_changed();
}

// The events that checks send may come from any thread.

void assertion_result(bool passed)
{
    ut_detail::notify_observers([=](test_observer& to) { to.assertion_result(passed); });
}

void exception_caught(execution_exception const& ex)
{
    ut_detail::notify_observers([&](test_observer& to) { to.exception_caught(ex); });
}

void test_unit_aborted()
{
    quort::detail::reporting_scope const reporting;
    std::lock_guard<std::recursive_mutex> const lock(ut_detail::report_mutex());
    // Outside a test case nothing is stopped here: the code that runs the
    // global fixture or the initialisation takes the execution_aborted that
    // follows a failed critical check.
    if (test_unit const* const tu = ut_detail::running_test_case()) {
        ut_detail::note_abort_sent();
        ut_detail::notify_observers([&](test_observer& to) { to.test_unit_aborted(*tu); });
    }
}

} // namespace framework
} // namespace unit_test
} // namespace quort
