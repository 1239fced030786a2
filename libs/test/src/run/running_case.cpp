#include "run/running_case.hpp"

#include <quort/test/detail/check_engine.hpp>
#include <quort/test/unit_test_log.hpp>

#include "run/detail/observer_list.hpp"
#include "checks/quick_pass.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Written by the running thread before it starts other threads and after
// they are joined, so reading it elsewhere needs no lock; abort_pending is
// written under the report mutex.
running_case s_running;

std::atomic<bool> s_reports_from_elsewhere{false};

} // namespace

std::recursive_mutex& report_mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

running_case begin_running_case()
{
    running_case const previous = s_running;
    s_running = running_case();
    s_running.thread = std::this_thread::get_id();
    s_running.running = true;
    // What an enclosing case's other threads left stays noted for it.
    if (!previous.running)
        s_reports_from_elsewhere.store(false, std::memory_order_relaxed);
    return previous;
}

void end_running_case(running_case const& previous) { s_running = previous; }

bool off_running_thread() { return s_running.running && s_running.thread != std::this_thread::get_id(); }

void note_report_from_elsewhere() { s_reports_from_elsewhere.store(true, std::memory_order_release); }

bool reports_from_elsewhere() { return s_reports_from_elsewhere.load(std::memory_order_acquire); }

void defer_abort()
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    s_running.abort_pending = true;
    note_report_from_elsewhere();
}

void note_abort_sent()
{
    if (!off_running_thread())
        s_running.abort_sent = true;
}

bool abort_left_to_report()
{
    if (!reports_from_elsewhere())
        return false;
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    return s_running.abort_pending && !s_running.abort_sent;
}

void refresh_quick_pass()
{
    test_tools::tt_detail::quick_pass_slot& slot = test_tools::tt_detail::quick_pass;
    bool const quick = s_running.running && s_running.thread == std::this_thread::get_id() &&
                       only_library_observers() && !unit_test_log_t::instance().would_log(ll_success) &&
                       !log_entry_open();
    slot.counter = quick ? current_pass_counter() : nullptr;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
