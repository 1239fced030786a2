#ifndef QUORT_TEST_SRC_RUN_DETAIL_CASE_PROCESS_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_CASE_PROCESS_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>

#include "run/detail/case_child.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/resource.h>
#include <sys/types.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

// While it lives, the program's process keeps to the processor it runs on,
// and the processes forked to run test cases take the processors it had
// before. A fork makes every processor the process ran on drop what it
// knows of its memory, which costs more the more of them there are.
class forking_processor {
public:
    forking_processor();
    ~forking_processor();
    forking_processor(forking_processor const&) = delete;
    forking_processor& operator=(forking_processor const&) = delete;
};

// The process forked to run one test case, as the program's process sees
// it: what it sent, whether it has ended, and how.
class case_process {
public:
    // Forks the process, which runs the case and sends its events; when
    // that fails, started() is false and failure() says why.
    explicit case_process(test_case const& tc);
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

    // Takes what the pipe holds, and finds out whether the process ended.
    void poll_process();
    // Kills the process, which outlived its time limit.
    void kill_for_time_limit();

    bool ended() const { return m_ended; }
    // Everything it sent, and how far the program's process has read it.
    std::string const& sent() const { return m_sent; }
    std::size_t& read_offset() { return m_read_offset; }
    // Drops what was read.
    void forget_read();

    // Once it ended: "exit code N", "signal SIGNAME" or "killed after its
    // time limit of N s"; and the processor time it took, in microseconds.
    std::string how_it_ended() const;
    // The JUnit type of that end, as a run in one process names it: "exit"
    // or "timeout"; empty for a signal.
    const_string junit_error_type() const;
    unsigned long processor_time_us() const;
    // The passed assertions it counted, sent or not.
    counter_type passes_counted() const;

private:
    void read_pipe();
    void close_pipe();
    bool reap(bool block);

    unsigned int m_time_limit;
    shared_pass_counts* m_passes = nullptr;
    pid_t m_pid = -1;
    int m_pipe = -1;
    int m_exit_fd = -1;
    std::uint64_t m_deadline_us = 0;
    bool m_ended = false;
    bool m_killed = false;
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
