#include "running/running_case.hpp"

#include "running/fast_path.hpp"

#include <atomic>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Written under the report mutex; the running thread, its only writer,
// reads what it wrote without it.
running_case s_running;

// The current case's abort_pending, set on other threads: the running
// thread finds out without the mutex whether one left an abort.
std::atomic<bool> s_abort_pending{false};

} // namespace

std::recursive_mutex& report_mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

running_case begin_running_case(unit_id case_id)
{
    running_case previous = s_running;
    previous.abort_pending = s_abort_pending.load(std::memory_order_relaxed);
    s_running = running_case();
    s_running.case_id = case_id;
    s_running.thread = std::this_thread::get_id();
    s_running.running = true;
    s_abort_pending.store(false, std::memory_order_relaxed);
    fast_path_running_case(case_id);
    return previous;
}

void end_running_case(running_case const& previous)
{
    s_running = previous;
    s_abort_pending.store(previous.abort_pending, std::memory_order_relaxed);
    fast_path_running_case(previous.running ? previous.case_id : invalid_unit_id);
}

bool off_running_thread() { return s_running.running && s_running.thread != std::this_thread::get_id(); }

void defer_abort() { s_abort_pending.store(true, std::memory_order_release); }

void note_abort_sent()
{
    if (!off_running_thread())
        s_running.abort_sent = true;
}

bool abort_left_to_report() { return s_abort_pending.load(std::memory_order_acquire) && !s_running.abort_sent; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
