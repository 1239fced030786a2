#include "run/detail/case_process.hpp"

#include <quort/test/unit_test_suite.hpp>

#include "foundation/clock.hpp"
#include "log/diverted_log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// A descriptor that becomes readable when the process ends; -1 where the
// system has none.
int exit_fd_of(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

char const* signal_name(int sig)
{
    switch (sig) {
        case SIGHUP: return "SIGHUP";
        case SIGINT: return "SIGINT";
        case SIGQUIT: return "SIGQUIT";
        case SIGILL: return "SIGILL";
        case SIGTRAP: return "SIGTRAP";
        case SIGABRT: return "SIGABRT";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGKILL: return "SIGKILL";
        case SIGUSR1: return "SIGUSR1";
        case SIGSEGV: return "SIGSEGV";
        case SIGUSR2: return "SIGUSR2";
        case SIGPIPE: return "SIGPIPE";
        case SIGALRM: return "SIGALRM";
        case SIGTERM: return "SIGTERM";
        case SIGCHLD: return "SIGCHLD";
        case SIGCONT: return "SIGCONT";
        case SIGSTOP: return "SIGSTOP";
        case SIGTSTP: return "SIGTSTP";
        case SIGTTIN: return "SIGTTIN";
        case SIGTTOU: return "SIGTTOU";
        case SIGURG: return "SIGURG";
        case SIGXCPU: return "SIGXCPU";
        case SIGXFSZ: return "SIGXFSZ";
        case SIGVTALRM: return "SIGVTALRM";
        case SIGPROF: return "SIGPROF";
        case SIGSYS: return "SIGSYS";
        default: return nullptr;
    }
}

// The processors the program's process had before it kept to one.
cpu_set_t s_processors;
bool s_kept_to_one = false;

} // namespace

forking_processor::forking_processor()
{
    int const current = sched_getcpu();
    if (current < 0 || sched_getaffinity(0, sizeof(s_processors), &s_processors) != 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<unsigned int>(current), &one);
    s_kept_to_one = sched_setaffinity(0, sizeof(one), &one) == 0;
}

forking_processor::~forking_processor()
{
    if (s_kept_to_one)
        sched_setaffinity(0, sizeof(s_processors), &s_processors);
    s_kept_to_one = false;
}

case_process::case_process(test_case const& tc) : m_time_limit(tc.timeout)
{
    // What this process still holds would be written a second time by the
    // child.
    flush_log_sinks();
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);

    void* const shared =
        mmap(nullptr, sizeof(shared_pass_counts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        m_failure = std::string("mmap: ") + std::strerror(errno);
        return;
    }
    m_passes = new (shared) shared_pass_counts{0, {0}};

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_failure = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    // With a standard stream closed, the pipe could take its number, and
    // what the case writes there would mix with the records.
    for (int& fd : fds)
        if (fd <= STDERR_FILENO) {
            int const moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            ::close(fd);
            fd = moved;
        }
    if (fds[0] < 0 || fds[1] < 0) {
        m_failure = std::string("pipe: ") + std::strerror(errno);
        for (int const fd : fds)
            if (fd >= 0)
                ::close(fd);
        return;
    }
    pid_t const pid = fork();
    if (pid < 0) {
        m_failure = std::string("fork: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    if (pid == 0) {
        ::close(fds[0]);
        if (s_kept_to_one)
            sched_setaffinity(0, sizeof(s_processors), &s_processors);
        run_case_in_child(tc, fds[1], *m_passes);
    }
    ::close(fds[1]);
    m_pid = pid;
    m_pipe = fds[0];
    fcntl(m_pipe, F_SETFL, O_NONBLOCK);
    m_exit_fd = exit_fd_of(pid);
    if (m_time_limit != 0)
        m_deadline_us = monotonic_us() + (static_cast<std::uint64_t>(m_time_limit) + 1) * 1000000u;
}

case_process::~case_process()
{
    if (started() && !m_ended) {
        kill(m_pid, SIGKILL);
        reap(true);
    }
    close_pipe();
    if (m_passes) {
        m_passes->~shared_pass_counts();
        munmap(m_passes, sizeof(shared_pass_counts));
    }
}

void case_process::poll_process()
{
    if (m_ended)
        return;
    if (m_pipe >= 0)
        read_pipe();
    // Without a descriptor for its end, the end of the pipe tells that the
    // process is ending; until then it is asked without waiting.
    reap(m_exit_fd < 0 && m_pipe < 0);
}

void case_process::kill_for_time_limit()
{
    if (m_ended)
        return;
    kill(m_pid, SIGKILL);
    m_killed = true;
    m_deadline_us = 0;
}

void case_process::forget_read()
{
    m_sent.erase(0, m_read_offset);
    m_read_offset = 0;
}

void case_process::read_pipe()
{
    char buffer[65536];
    for (;;) {
        ssize_t const got = ::read(m_pipe, buffer, sizeof(buffer));
        if (got > 0) {
            m_sent.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        close_pipe();
        return;
    }
}

void case_process::close_pipe()
{
    if (m_pipe >= 0)
        ::close(m_pipe);
    m_pipe = -1;
}

bool case_process::reap(bool block)
{
    pid_t got;
    do
        got = wait4(m_pid, &m_status, block ? 0 : WNOHANG, &m_usage);
    while (got < 0 && errno == EINTR);
    if (got != m_pid)
        return false;
    m_ended = true;
    // All it wrote is in the pipe by now; a process it forked in turn may
    // hold the pipe open, and is not waited for.
    if (m_pipe >= 0) {
        read_pipe();
        close_pipe();
    }
    if (m_exit_fd >= 0)
        ::close(m_exit_fd);
    m_exit_fd = -1;
    return true;
}

std::string case_process::how_it_ended() const
{
    if (m_killed && WIFSIGNALED(m_status) && WTERMSIG(m_status) == SIGKILL)
        return "killed after its time limit of " + std::to_string(m_time_limit) + " s";
    if (WIFEXITED(m_status))
        return "exit code " + std::to_string(WEXITSTATUS(m_status));
    int const sig = WTERMSIG(m_status);
    char const* const name = signal_name(sig);
    return name ? std::string("signal ") + name : "signal " + std::to_string(sig);
}

const_string case_process::junit_error_type() const
{
    if (m_killed && WIFSIGNALED(m_status) && WTERMSIG(m_status) == SIGKILL)
        return "timeout";
    return WIFEXITED(m_status) ? "exit" : "";
}

counter_type case_process::passes_counted() const
{
    if (!m_passes)
        return 0;
    return static_cast<counter_type>(m_passes->on_running_thread + m_passes->elsewhere.load(std::memory_order_relaxed));
}

unsigned long case_process::processor_time_us() const
{
    auto const us = [](timeval const& t) {
        return static_cast<unsigned long>(t.tv_sec) * 1000000ul + static_cast<unsigned long>(t.tv_usec);
    };
    return us(m_usage.ru_utime) + us(m_usage.ru_stime);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
