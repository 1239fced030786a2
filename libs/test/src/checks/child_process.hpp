#ifndef QUORT_TEST_SRC_CHECKS_CHILD_PROCESS_HPP
#define QUORT_TEST_SRC_CHECKS_CHILD_PROCESS_HPP

// The processes the death checks fork: how each is set up between fork and
// its work, how it tells what it did, and how it is waited for.
#include <chrono>
#include <cstddef>
#include <string>

#include <signal.h>
#include <sys/types.h>

namespace quort {
namespace test_tools {
namespace tt_detail {

// A descriptor closed when it goes out of scope.
class descriptor {
public:
    explicit descriptor(int fd = -1) : m_fd(fd) {}
    ~descriptor() { reset(); }
    descriptor(descriptor const&) = delete;
    descriptor& operator=(descriptor const&) = delete;

    int get() const { return m_fd; }
    void reset(int fd = -1);

private:
    int m_fd;
};

// A pipe whose ends are closed on exec, so that no program a child runs
// keeps them open. Throws std::system_error when it cannot be made.
void make_pipe(descriptor& read_end, descriptor& write_end);

// /dev/null opened for writing. Throws std::system_error when it cannot be.
int open_null();

// SIGCHLD takes its default action while the library has children of its
// own, so that neither a handler of the test code that reaps children nor
// a SIGCHLD the test code ignores (whose children the kernel reaps) takes
// their status away. When the last check that holds it ends, the test
// code's action comes back with what it missed meanwhile: under an ignored
// SIGCHLD the children of its own that ended are reaped, as the kernel
// would have done; under a handler, SIGCHLD is raised when one of them
// waits to be reaped. Checks on several threads share it.
class own_children {
public:
    own_children();
    ~own_children();
    own_children(own_children const&) = delete;
    own_children& operator=(own_children const&) = delete;

    // The test code's action, which a child puts back before its work.
    struct sigaction const& test_action() const { return m_test_action; }

private:
    struct sigaction m_test_action;
};

// A word a child leaves for its parent in a shared anonymous page: memory
// that nothing the child's work closes, unlike a descriptor. It reads
// nothing_said until the child sets it.
class child_word {
public:
    static constexpr int nothing_said = -1;

    // Throws std::system_error when the page cannot be mapped.
    child_word();
    ~child_word();
    child_word(child_word const&) = delete;
    child_word& operator=(child_word const&) = delete;

    // In the child; async-signal-safe.
    void set(int word) const { *m_word = word; }
    int get() const { return *m_word; }

private:
    int volatile* m_word;
};

// How a child is set up after the fork, before its work.
struct child_setup {
    // Standard output and standard error go there.
    int output_fd;
    int error_fd;
    // The signal mask the child runs with.
    sigset_t const* mask;
    // SIGCHLD's action in the child.
    struct sigaction const* child_action;
};

// Forks; returns the child's pid in the parent and 0 in the child, once it
// is set up. The child is ended by SIGKILL when the thread that forked it
// ends, so that it never outlives this process, and ends at once when this
// process ended before it could ask for that. Every fatal signal and
// SIGALRM take their default action there, on no alternate stack: the
// monitor's actions would jump into the parent's copy of the test case.
// Throws std::system_error when no process can be made.
pid_t fork_child(child_setup const& setup);

// Reaps the child on every way out of the wait, killing it if need be.
class child_process {
public:
    explicit child_process(pid_t pid) : m_pid(pid) {}
    ~child_process();
    child_process(child_process const&) = delete;
    child_process& operator=(child_process const&) = delete;

    // True once the child has ended; status is then its wait status.
    // Throws std::system_error when it cannot be waited for.
    bool reaped(int& status);
    void kill_and_reap();

private:
    pid_t m_pid;
};

// Waits for the child until it ends or the deadline passes, reading what
// comes from error_fd (when not -1) into error, keeping the first
// kept_bytes. False at the deadline; status is the child's wait status.
bool wait_for(child_process& child, int error_fd, std::chrono::steady_clock::time_point deadline, int& status,
              std::string& error, std::size_t kept_bytes);

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
