#include "checks/child_run.hpp"

#include "foundation/clock.hpp"
#include "monitor/library_reporting.hpp"
#include "monitor/signal_handler.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quort {
namespace test_tools {
namespace tt_detail {

namespace {

using std::chrono::steady_clock;

[[noreturn]] void throw_system_error(char const* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// A descriptor closed when it goes out of scope.
class descriptor {
public:
    explicit descriptor(int fd = -1) : m_fd(fd) {}
    ~descriptor() { reset(); }
    descriptor(descriptor const&) = delete;
    descriptor& operator=(descriptor const&) = delete;

    int get() const { return m_fd; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Both ends closed on exec, so that no program the statement runs keeps
// them open.
void make_pipe(descriptor& read_end, descriptor& write_end)
{
    int fds[2];
    if (pipe(fds) != 0)
        throw_system_error("death check: pipe");
    read_end.reset(fds[0]);
    write_end.reset(fds[1]);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
}

// In the child, from fork to the statement. The parent may have had other
// threads, whose locks the child holds without them: only async-signal-safe
// calls here, and no allocation. The monitor's actions would catch the
// statement's signal and jump into the parent's copy of the test case, and
// the alternate stack belongs to them: both go, as in a process without
// the library.
void enter_child(int null_fd, int error_fd, sigset_t const& mask)
{
    struct sigaction default_action;
    default_action.sa_handler = SIG_DFL;
    default_action.sa_flags = 0;
    sigemptyset(&default_action.sa_mask);
    for (int const sig : detail::fatal_signals)
        sigaction(sig, &default_action, nullptr);
    sigaction(SIGALRM, &default_action, nullptr);

    stack_t no_stack;
    no_stack.ss_sp = nullptr;
    no_stack.ss_size = 0;
    no_stack.ss_flags = SS_DISABLE;
    sigaltstack(&no_stack, nullptr);

    dup2(null_fd, STDOUT_FILENO);
    dup2(error_fd, STDERR_FILENO);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
}

// Reaps the child on every way out of the wait, killing it if need be.
class child_process {
public:
    explicit child_process(pid_t pid) : m_pid(pid) {}
    ~child_process()
    {
        if (m_pid > 0)
            kill_and_reap();
    }
    child_process(child_process const&) = delete;
    child_process& operator=(child_process const&) = delete;

    // True once the child has ended; status is then its wait status.
    bool reaped(int& status)
    {
        for (;;) {
            pid_t const got = waitpid(m_pid, &status, WNOHANG);
            if (got == m_pid) {
                m_pid = -1;
                return true;
            }
            if (got == 0)
                return false;
            if (errno != EINTR)
                throw_system_error("death check: waitpid");
        }
    }

    void kill_and_reap()
    {
        kill(m_pid, SIGKILL);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }

private:
    pid_t m_pid;
};

std::uint64_t microseconds_of(timeval const& t)
{
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000 + static_cast<std::uint64_t>(t.tv_usec);
}

timeval time_of(std::uint64_t us)
{
    timeval t;
    t.tv_sec = static_cast<time_t>(us / 1000000);
    t.tv_usec = static_cast<suseconds_t>(us % 1000000);
    return t;
}

// Rounded up, so that a wait of this long reaches the deadline; 0 once it
// has passed.
int milliseconds_until(steady_clock::time_point deadline)
{
    auto const left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
}

// Reads what is there to read, keeping the first kept_error_bytes; false at
// the end of the stream.
bool read_error(int fd, std::string& kept)
{
    char buffer[4096];
    ssize_t const got = read(fd, buffer, sizeof buffer);
    if (got < 0)
        return errno == EINTR || errno == EAGAIN;
    if (got == 0)
        return false;
    std::size_t const room = kept_error_bytes - kept.size();
    kept.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    return true;
}

// True when fd has something to read (or its end) within timeout_ms.
bool readable(int fd, int timeout_ms)
{
    pollfd p{fd, POLLIN, 0};
    int const ready = poll(&p, 1, timeout_ms);
    if (ready < 0 && errno != EINTR)
        throw_system_error("death check: poll");
    return ready > 0;
}

// Waits for the child, reading its standard error, until it ends or the
// deadline passes. The child is looked at every tenth of a second while its
// standard error stays open, since a process it started may hold that open.
bool wait_for(child_process& child, int error_fd, steady_clock::time_point deadline, int& status, std::string& error)
{
    bool error_open = true;
    int pause_ms = 1;
    for (;;) {
        if (child.reaped(status))
            break;
        int const left_ms = milliseconds_until(deadline);
        if (left_ms == 0)
            return false;
        if (error_open) {
            if (readable(error_fd, std::min(left_ms, 100)))
                error_open = read_error(error_fd, error);
        } else {
            // Its standard error closed as it ended: the end comes soon.
            poll(nullptr, 0, std::min(left_ms, pause_ms));
            pause_ms = std::min(pause_ms * 2, 50);
        }
    }
    while (error_open && readable(error_fd, 0))
        error_open = read_error(error_fd, error);
    return true;
}

} // namespace

paused_alarm::paused_alarm()
{
    sigset_t alarm_only;
    sigemptyset(&alarm_only);
    sigaddset(&alarm_only, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm_only, &m_previous_mask);
    itimerval const stopped = {};
    setitimer(ITIMER_REAL, &stopped, &m_paused);
    m_paused_at_us = unit_test::ut_detail::monotonic_us();
}

paused_alarm::~paused_alarm()
{
    if (timerisset(&m_paused.it_value)) {
        std::uint64_t const left_us = microseconds_of(m_paused.it_value);
        std::uint64_t const spent_us = unit_test::ut_detail::monotonic_us() - m_paused_at_us;
        itimerval rest = m_paused;
        if (spent_us < left_us) {
            rest.it_value = time_of(left_us - spent_us);
        } else {
            raise(SIGALRM);
            rest.it_value = m_paused.it_interval;
        }
        setitimer(ITIMER_REAL, &rest, nullptr);
    }
    // The alarm held back meanwhile comes through here, inside the C
    // library, where nothing is held: the case's time-out may leave by its
    // jump as from the case's own code.
    quort::detail::declare_safe_point();
    pthread_sigmask(SIG_SETMASK, &m_previous_mask, nullptr);
    quort::detail::withdraw_safe_point();
}

child_outcome run_in_child(void (*statement)(void*), void* context, unsigned time_limit, paused_alarm const& alarm)
{
    descriptor const null_fd(open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (null_fd.get() < 0)
        throw_system_error("death check: /dev/null");
    descriptor error_read, error_write, returned_read, returned_write;
    make_pipe(error_read, error_write);
    make_pipe(returned_read, returned_write);

    steady_clock::time_point const deadline = steady_clock::now() + std::chrono::seconds(time_limit);

    pid_t const pid = fork();
    if (pid < 0)
        throw_system_error("death check: fork");
    if (pid == 0) {
        enter_child(null_fd.get(), error_write.get(), alarm.previous_mask());
        try {
            statement(context);
        } catch (...) {
        }
        char const returned = 'r';
        ssize_t const written = write(returned_write.get(), &returned, 1);
        _exit(written == 1 ? 0 : 1);
    }

    child_process child(pid);
    error_write.reset();
    returned_write.reset();
    child_outcome outcome;
    int status = 0;
    if (!wait_for(child, error_read.get(), deadline, status, outcome.standard_error)) {
        child.kill_and_reap();
        outcome.end = child_outcome::timed_out;
        return outcome;
    }
    char returned = 0;
    if (WIFSIGNALED(status)) {
        outcome.end = child_outcome::signalled;
        outcome.number = WTERMSIG(status);
    } else if (readable(returned_read.get(), 0) && read(returned_read.get(), &returned, 1) == 1) {
        outcome.end = child_outcome::returned;
    } else {
        outcome.end = child_outcome::exited;
        outcome.number = WEXITSTATUS(status);
    }
    return outcome;
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
