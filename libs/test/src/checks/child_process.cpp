#include "checks/child_process.hpp"

#include "monitor/signal_handler.hpp"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace quort {
namespace test_tools {
namespace tt_detail {

namespace {

using std::chrono::steady_clock;

[[noreturn]] void throw_system_error(char const* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// The checks holding own_children, and the test code's action they took
// the place of.
std::mutex s_own_children_mutex;
unsigned s_own_children_holders = 0;
struct sigaction s_test_child_action;

bool reaps_itself(struct sigaction const& action)
{
    return (action.sa_flags & SA_NOCLDWAIT) != 0 || (!(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN);
}

bool has_handler(struct sigaction const& action)
{
    if (action.sa_flags & SA_SIGINFO)
        return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// What the test code missed of its own children while the library held
// SIGCHLD; none of the library's is left by then.
void catch_up_with(struct sigaction const& action)
{
    bool ended = false;
    if (reaps_itself(action)) {
        while (waitpid(-1, nullptr, WNOHANG) > 0)
            ended = true;
    } else {
        siginfo_t info;
        info.si_pid = 0;
        ended = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
    }
    if (ended && has_handler(action))
        raise(SIGCHLD);
}

// Rounded up, so that a wait of this long reaches the deadline; 0 once it
// has passed.
int milliseconds_until(steady_clock::time_point deadline)
{
    auto const left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now()).count();
    return static_cast<int>(std::max<decltype(left)>(left, 0));
}

// Reads what is there to read, keeping the first kept_bytes; false at the
// end of the stream.
bool read_error(int fd, std::string& kept, std::size_t kept_bytes)
{
    char buffer[4096];
    ssize_t const got = read(fd, buffer, sizeof buffer);
    if (got < 0)
        return errno == EINTR || errno == EAGAIN;
    if (got == 0)
        return false;
    std::size_t const room = kept_bytes - std::min(kept_bytes, kept.size());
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

// In the child, from fork to its work. The parent may have had other
// threads, whose locks the child holds without them: only async-signal-safe
// calls here, and no allocation.
void enter_child(child_setup const& setup, pid_t parent)
{
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the request: then nothing ends
    // this process for it.
    if (getppid() != parent)
        _exit(1);
#else
    static_cast<void>(parent);
#endif
    struct sigaction default_action;
    default_action.sa_handler = SIG_DFL;
    default_action.sa_flags = 0;
    sigemptyset(&default_action.sa_mask);
    for (int const sig : detail::fatal_signals)
        sigaction(sig, &default_action, nullptr);
    sigaction(SIGALRM, &default_action, nullptr);
    sigaction(SIGCHLD, setup.child_action, nullptr);
    // The checks made by the child's work are its own.
    s_own_children_holders = 0;

    stack_t no_stack;
    no_stack.ss_sp = nullptr;
    no_stack.ss_size = 0;
    no_stack.ss_flags = SS_DISABLE;
    sigaltstack(&no_stack, nullptr);

    dup2(setup.output_fd, STDOUT_FILENO);
    dup2(setup.error_fd, STDERR_FILENO);
    sigprocmask(SIG_SETMASK, setup.mask, nullptr);
}

} // namespace

void descriptor::reset(int fd)
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
}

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

int open_null()
{
    int const fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw_system_error("death check: /dev/null");
    return fd;
}

own_children::own_children()
{
    std::lock_guard<std::mutex> const lock(s_own_children_mutex);
    if (s_own_children_holders++ == 0) {
        struct sigaction default_action;
        default_action.sa_handler = SIG_DFL;
        default_action.sa_flags = 0;
        sigemptyset(&default_action.sa_mask);
        sigaction(SIGCHLD, &default_action, &s_test_child_action);
    }
    m_test_action = s_test_child_action;
}

own_children::~own_children()
{
    std::lock_guard<std::mutex> const lock(s_own_children_mutex);
    if (--s_own_children_holders == 0) {
        sigaction(SIGCHLD, &s_test_child_action, nullptr);
        catch_up_with(s_test_child_action);
    }
}

child_word::child_word()
{
    void* const page = mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        throw_system_error("death check: mmap");
    m_word = static_cast<int volatile*>(page);
    *m_word = nothing_said;
}

child_word::~child_word() { munmap(const_cast<int*>(m_word), sizeof(int)); }

pid_t fork_child(child_setup const& setup)
{
    pid_t const parent = getpid();
    pid_t const pid = fork();
    if (pid < 0)
        throw_system_error("death check: fork");
    if (pid == 0)
        enter_child(setup, parent);
    return pid;
}

child_process::~child_process()
{
    if (m_pid > 0)
        kill_and_reap();
}

bool child_process::reaped(int& status)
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

void child_process::kill_and_reap()
{
    kill(m_pid, SIGKILL);
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

// The child is looked at every tenth of a second while error_fd stays open,
// since a process it started may hold that open.
bool wait_for(child_process& child, int error_fd, steady_clock::time_point deadline, int& status, std::string& error,
              std::size_t kept_bytes)
{
    bool error_open = error_fd >= 0;
    int pause_ms = 1;
    for (;;) {
        if (child.reaped(status))
            break;
        int const left_ms = milliseconds_until(deadline);
        if (left_ms == 0)
            return false;
        if (error_open) {
            if (readable(error_fd, std::min(left_ms, 100)))
                error_open = read_error(error_fd, error, kept_bytes);
        } else {
            // Nothing to read, or its standard error closed as it ended:
            // the end comes soon.
            poll(nullptr, 0, std::min(left_ms, pause_ms));
            pause_ms = std::min(pause_ms * 2, 50);
        }
    }
    while (error_open && readable(error_fd, 0))
        error_open = read_error(error_fd, error, kept_bytes);
    return true;
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
