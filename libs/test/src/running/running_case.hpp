#ifndef QUORT_TEST_SRC_RUNNING_RUNNING_CASE_HPP
#define QUORT_TEST_SRC_RUNNING_RUNNING_CASE_HPP

#include <quort/test/fwd_decl.hpp>

#include <mutex>
#include <thread>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Held around everything a check reports, from whichever thread: its count,
// the observers' events and its log entry, so that entries come out whole
// and counts are not lost. The state that other threads read (which thread
// runs, which case, what the log and the collector hold) changes under it
// too. Recursive, since an observer may check in turn.
std::recursive_mutex& report_mutex();

// Which thread runs the tests and which test case it runs, and what checks
// on other threads left for it to report once the case's body has returned.
struct running_case {
    // invalid_unit_id while the run is outside its cases: in a global
    // fixture, or between two cases.
    unit_id case_id = invalid_unit_id;
    std::thread::id thread;
    bool running = false;
    // A critical check failed on another thread, which could not stop the
    // body; the case is reported as aborted when the body has returned.
    // Kept here for an outer case while an inner one runs.
    bool abort_pending = false;
    // The observers heard that the case was aborted.
    bool abort_sent = false;
};

// Makes the calling thread the one running the test case with this id (or,
// with invalid_unit_id, the run outside its cases) and returns what was
// running before, for end_running_case to put back. Both with the report
// mutex held.
running_case begin_running_case(unit_id case_id);
void end_running_case(running_case const& previous);

// True on a thread other than the one running the tests, while a run
// lasts; false outside runs. Other threads call it with the report mutex
// held.
bool off_running_thread();

// Notes a failed critical check made on another thread.
void defer_abort();
// Notes that the observers received test_unit_aborted for the current case.
void note_abort_sent();
// On the running thread once the body has returned: the deferred abort, if
// any and the observers did not hear of one already.
bool abort_left_to_report();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
