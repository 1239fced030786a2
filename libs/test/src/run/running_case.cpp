#include "run/running_case.hpp"

#include "checks/fast_path.hpp"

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

running_case begin_running_case(unit_id case_id)
{
    running_case const previous = s_running;
    s_running = running_case();
    s_running.case_id = case_id;
    s_running.thread = std::this_thread::get_id();
    s_running.running = true;
    // What an enclosing case's other threads left stays noted for it.
    if (!previous.running)
        s_reports_from_elsewhere.store(false, std::memory_order_relaxed);
    fast_path_running_case(case_id);
    return previous;
}

void end_running_case(running_case const& previous)
{
    s_running = previous;
    fast_path_running_case(previous.running ? previous.case_id : invalid_unit_id);
}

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

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
