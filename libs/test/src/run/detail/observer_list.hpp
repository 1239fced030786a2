#ifndef QUORT_TEST_SRC_RUN_DETAIL_OBSERVER_LIST_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_OBSERVER_LIST_HPP

#include <quort/test/test_observer.hpp>

#include "monitor/library_reporting.hpp"
#include "running/running_case.hpp"

#include <mutex>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The registered observers, in registration order.
std::vector<test_observer*> const& registered_observers();

// Hands every registered observer, in order, to event: a callable that takes
// a test_observer& and sends it one event. Under the report mutex, since
// checks on other threads send events too: each event reaches every
// observer before the next one starts. A time limit met meanwhile does not
// jump out of it, as out of any of the library's reporting.
template <typename Event>
void notify_observers(Event event)
{
    quort::detail::reporting_scope const reporting;
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    for (test_observer* to : registered_observers())
        event(*to);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
