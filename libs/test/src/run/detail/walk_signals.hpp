#ifndef QUORT_TEST_SRC_RUN_DETAIL_WALK_SIGNALS_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_WALK_SIGNALS_HPP

namespace quort {
namespace unit_test {
namespace ut_detail {

// While the program's process waits on the processes of its test cases,
// the signals that concern them wake it through a descriptor: SIGCHLD,
// whatever test code set it to (ignored, the children would leave no
// status to wait for; handled, a handler could wait for them first),
// SIGCONT, which continues the program after a stop at the terminal, and
// SIGTERM, SIGINT and SIGHUP, which stop the run. One at a time; the
// actions in force before come back when it ends.
class walk_signals {
public:
    walk_signals();
    ~walk_signals();
    walk_signals(walk_signals const&) = delete;
    walk_signals& operator=(walk_signals const&) = delete;

    // Readable once one of them came; -1 when no descriptor could be made,
    // and the caller is to look now and then.
    static int wake_fd();
    // Empties the descriptor: true when any of them came since the last
    // call, and continued set when SIGCONT did.
    static bool take_wake_ups(bool& continued);
    // The stop signal that came, or 0.
    static int stop_requested();
    // In a process forked to run a test case, right after the fork: the
    // actions of the test code and the library as they were before, and
    // none of this process's descriptors. Signal-safe.
    static void restore_in_child();
    // For a stop that came while no test case ran: the action that was in
    // force before takes it, as it does in a run in one process.
    [[noreturn]] static void take_stop();
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
