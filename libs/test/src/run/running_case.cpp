/*
 * Keeps the record of the test case now running: its id, its thread and how far an abort of it has
 * got. The begin and end calls pair up: the first returns the record that the second puts back, so
 * a case run inside another leaves the outer one's record as it was. Both tell the fast path of
 * the change.
 */
#include "run/running_case.hpp"

#include "checks/fast_path.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Written under the report mutex; the running thread, its only writer but
// for abort_pending, reads what it wrote without it.
running_case s_running;

using report_lock = std::lock_guard<std::recursive_mutex>;

} // namespace

std::recursive_mutex& report_mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

running_case begin_running_case(unit_id case_id)
{
    report_lock const lock(report_mutex());
    running_case const previous = s_running;
    s_running = running_case();
    s_running.case_id = case_id;
    s_running.thread = std::this_thread::get_id();
    s_running.running = true;
    fast_path_running_case(case_id);
    return previous;
}

void end_running_case(running_case const& previous)
{
    report_lock const lock(report_mutex());
    s_running = previous;
    fast_path_running_case(previous.running ? previous.case_id : invalid_unit_id);
}

// False as well when no case runs, whichever thread asks.
bool off_running_thread() { return s_running.running && s_running.thread != std::this_thread::get_id(); }

void defer_abort()
{
    report_lock const lock(report_mutex());
    s_running.abort_pending = true;
}

// Takes no lock itself: framework::test_unit_aborted calls it with the report mutex held.
void note_abort_sent()
{
    if (!off_running_thread())
        s_running.abort_sent = true;
}

bool abort_left_to_report()
{
    report_lock const lock(report_mutex());
    return s_running.abort_pending && !s_running.abort_sent;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
