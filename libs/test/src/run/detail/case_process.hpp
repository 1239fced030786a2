#ifndef QUORT_TEST_SRC_RUN_DETAIL_CASE_PROCESS_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_CASE_PROCESS_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>

#include "run/detail/case_child.hpp"
#include "run/detail/case_replay.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include <sys/resource.h>
#include <sys/types.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A process forked to run test cases, as the program's process sees it: what
// it sent for the case it runs, whether it is done with it, whether it has
// ended, and how.
class case_process {
public:
    // Forks the process, a worker, which runs tc and sends its events, then
    // each case it is given, until a case fails critically or the
    // program's process gives no more; one that forks per case runs each in
    // a process it forks for the case. When the fork fails, started() is
    // false and failure() says why.
    case_process(test_case const& tc, bool forks_per_case);
    // A process still running is killed and waited for.
    ~case_process();
    case_process(case_process const&) = delete;
    case_process& operator=(case_process const&) = delete;

    bool started() const { return m_pid > 0; }
    std::string const& failure() const { return m_failure; }

    // What to wait on: the pipe, then the process itself where the system
    // can tell of its end that way; -1 for neither.
    int pipe_fd() const { return m_pipe; }
    int exit_fd() const { return m_exit_fd; }
    // Monotonic microseconds after which the process is killed; 0 for none,
    // and once it is killed.
    std::uint64_t deadline_us() const { return m_deadline_us; }

    // Takes what the pipe holds, and, when it may have ended, stopped or
    // gone on after a stop (a signal came, or the descriptor of its end is
    // readable), finds out.
    void poll_process(bool may_have_changed);
    // Kills the process, which outlived its time limit.
    void kill_for_time_limit();
    // Monotonic microseconds since which the process is seen stopped; 0
    // while it is not.
    std::uint64_t stopped_since_us() const { return m_stopped_since_us; }
    // The program's process was stopped and went on: a stop seen before
    // may have been the program's own, which the case's process shares
    // until it is continued with it.
    void restart_stop_grace(std::uint64_t now_us);
    // Kills the process, which stopped by itself.
    void kill_for_stop();
    // Kills the process, for the run is stopped, and waits for its end.
    void end_now();

    bool ended() const { return m_ended; }
    // Whether it runs a case it is not done with.
    bool busy() const { return m_busy; }
    // The cases it was given and is not done with: the one it runs and the
    // one it runs next.
    std::size_t outstanding() const { return (m_busy ? 1 : 0) + m_queued.size(); }
    // Hands the process the next case, which it runs at once or once done
    // with the one it runs; false when it takes no more now.
    bool give(test_case const& tc);
    // What it sent for the case it runs, and how far the program's process
    // has read it.
    std::string const& sent() const { return m_sent; }
    std::size_t& read_offset() { return m_read_offset; }
    // Drops what was read.
    void forget_read();
    // For the first case it was given and is done with: moves what it sent
    // for the case and the program's process had yet to read onto bytes;
    // false when it is done with none.
    bool take_finished(std::string& bytes);
    // Once it ended: the same for the case it ran.
    void take_unread(std::string& bytes);

    // Once it ended before it was done with its case: what the log is to
    // say of it.
    early_end ending() const;
    // The processor time its case took, in microseconds.
    unsigned long processor_time_us() const;
    // The passed assertions it counted, sent or not.
    counter_type passes_counted() const;

private:
    void read_pipe();
    // Finds the ends of its cases in what it sent.
    void scan_sent();
    // The case's time limit from now: for a new case, or for another run of
    // the case's body, unless the process was killed for it already.
    void start_deadline(bool new_case);
    void close_pipe();
    void close_exit_fd();
    bool reap(bool block);

    unsigned int m_time_limit;
    bool const m_forks_per_case;
    case_shared_memory* m_shared = nullptr;
    pid_t m_pid = -1;
    int m_pipe = -1;
    // Where the next cases go.
    int m_commands = -1;
    bool m_busy = true;
    // It said it takes no more cases.
    bool m_retiring = false;
    std::size_t m_scanned = 0;
    // Where in m_sent the cases it is done with end.
    std::deque<std::size_t> m_done_ends;
    // The time limits of the cases given after the one it runs.
    std::deque<unsigned int> m_queued;
    int m_exit_fd = -1;
    std::uint64_t m_deadline_us = 0;
    bool m_ended = false;
    bool m_killed = false;
    int m_stop_signal = 0;
    bool m_killed_for_stop = false;
    bool m_status_taken = false;
    std::uint64_t m_stopped_since_us = 0;
    // Monotonic microseconds when its case started, as the program's
    // process saw it, and when the process ended.
    std::uint64_t m_case_start_us = 0;
    std::uint64_t m_end_us = 0;
    int m_status = 0;
    struct rusage m_usage {};
    std::string m_sent;
    std::size_t m_read_offset = 0;
    std::string m_failure;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
