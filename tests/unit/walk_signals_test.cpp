#include "run/detail/walk_signals.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using quort::unit_test::ut_detail::walk_signals;

struct sigaction action_of(int sig)
{
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    return now;
}

// The signal that writes to the descriptor may break into the poll itself.
bool woken_within(int ms)
{
    pollfd wake{walk_signals::wake_fd(), POLLIN, 0};
    int ready;
    do
        ready = poll(&wake, 1, ms);
    while (ready < 0 && errno == EINTR);
    return ready == 1;
}

} // namespace

// Test code that ignores SIGCHLD would leave no status to wait for: while
// the walk waits, a child that ends wakes it and keeps its status; the
// action of the test code comes back afterwards.
TEST(walk_signals, a_child_ends_with_its_status_whatever_test_code_did_to_sigchld)
{
    signal(SIGCHLD, SIG_IGN);
    {
        walk_signals const signals;
        ASSERT_GE(walk_signals::wake_fd(), 0);
        pid_t const pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            _exit(7);
        EXPECT_TRUE(woken_within(5000));
        bool continued = true;
        EXPECT_TRUE(walk_signals::take_wake_ups(continued));
        EXPECT_FALSE(continued);
        EXPECT_FALSE(walk_signals::take_wake_ups(continued));
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
        EXPECT_EQ(walk_signals::stop_requested(), 0);
    }
    EXPECT_EQ(action_of(SIGCHLD).sa_handler, SIG_IGN);
    signal(SIGCHLD, SIG_DFL);
}

// SIGTERM, SIGINT and SIGHUP are noted for the walk to stop the run, the
// first of them kept; SIGCONT says the program went on after a stop.
TEST(walk_signals, stop_signals_are_noted_and_sigcont_told)
{
    walk_signals const signals;
    raise(SIGCONT);
    bool continued = false;
    EXPECT_TRUE(walk_signals::take_wake_ups(continued));
    EXPECT_TRUE(continued);
    raise(SIGHUP);
    raise(SIGTERM);
    EXPECT_TRUE(walk_signals::take_wake_ups(continued));
    EXPECT_FALSE(continued);
    EXPECT_EQ(walk_signals::stop_requested(), SIGHUP);
}

// A stop signal that was ignored stays ignored, as in a run in one process.
TEST(walk_signals, an_ignored_stop_signal_stays_ignored)
{
    signal(SIGINT, SIG_IGN);
    {
        walk_signals const signals;
        EXPECT_EQ(action_of(SIGINT).sa_handler, SIG_IGN);
        raise(SIGINT);
        EXPECT_EQ(walk_signals::stop_requested(), 0);
    }
    signal(SIGINT, SIG_DFL);
}
