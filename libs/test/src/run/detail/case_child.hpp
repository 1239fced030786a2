#ifndef QUORT_TEST_SRC_RUN_DETAIL_CASE_CHILD_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_CASE_CHILD_HPP

#include <quort/test/fwd_decl.hpp>

#include <atomic>
#include <cstdint>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The passed assertions of a case, counted in memory its process shares
// with the program's, so that those it had yet to send are not lost when
// it dies: the running thread's, counted inline, and the other threads'.
struct shared_pass_counts {
    counter_type on_running_thread;
    std::atomic<counter_type> elsewhere;
};

// How a case's process ended before it was done, as it tells the program's
// process through memory they share: what a run in one process would have
// logged for the case, and whether the case closed or took over the
// descriptor of its channel. Written in a signal handler or an exit
// handler, with the text before its length.
struct case_end_note {
    static constexpr unsigned text_room = 256;

    std::atomic<bool> channel_closed;
    std::atomic<unsigned> text_length;
    int code;
    char kind[16];
    char text[text_room];
};

// What a case's process shares with the program's.
struct case_shared_memory {
    shared_pass_counts passes;
    case_end_note end;
    // The processor time the process had taken when its case started, in
    // microseconds.
    std::atomic<std::uint64_t> case_start_cpu_us;
    // The case's process sent the end of its case.
    std::atomic<bool> done_sent;
    // Under a worker that forks a process for each case: that process ended
    // before it was done, with this wait status, having taken this much
    // processor time, in microseconds.
    std::atomic<bool> forked_ended;
    std::atomic<int> forked_status;
    std::atomic<std::uint64_t> forked_cpu_us;
};

// In the process forked to run test cases: runs first as the run in the
// program's process would, with every event of its observers and of its
// log sent down fd instead; then, while commands (-1 for none) gives the
// id of another case and the last one did not fail critically, that case
// in the same way; and ends the process.
[[noreturn]] void run_cases_in_child(test_case const& first, int fd, int commands, case_shared_memory& shared);

// In a worker forked to fork a process for each case: forks one for first,
// which runs it as run_cases_in_child runs one case, and waits for it;
// then, while commands gives the id of another case, the same for that
// case. A case's process that ended before it was done ends the worker,
// with its end in shared. One that stopped by itself stops the worker, by
// the same signal, for the program's process to see; one stopped together
// with the program (at a terminal) is waited for again once continued.
[[noreturn]] void fork_cases_in_child(test_case const& first, int fd, int commands, case_shared_memory& shared);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
