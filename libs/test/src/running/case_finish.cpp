/*
 * Holds the listeners for the ends of test cases and passes each finish to them in turn. The list
 * keeps plain pointers, so a listener must outlive its place in it.
 */
#include "running/case_finish.hpp"

#include "foundation/first_use.hpp"
#include "running/running_case.hpp"

#include <mutex>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

first_use<std::vector<case_finish_listener*>> s_listeners;
bool s_listened = false;

} // namespace

void add_case_finish_listener(case_finish_listener& listener)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    s_listeners.get().push_back(&listener);
    s_listened = true;
}

void reset_case_finish_listeners()
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    s_listeners.get().clear();
    s_listened = false;
}

void tell_case_finished(case_finish const& finish)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    // The mutex is recursive, so a listener may take it again on this thread, but adding or
    // resetting listeners from case_finished would upset this loop.
    for (case_finish_listener* listener : s_listeners.get())
        listener->case_finished(finish);
}

bool case_finish_listened() { return s_listened; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
