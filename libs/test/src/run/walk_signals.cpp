/*
 * Turns the signals taken during a run into flags and a byte in a pipe, so that the code waiting
 * on the pipe can act on them outside the handler. The constructor saves the earlier actions and
 * installs the handler, and the destructor puts them back. A forked child drops both with
 * restore_in_child, while take_stop raises the recorded signal again under its earlier action.
 */
#include "run/detail/walk_signals.hpp"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

constexpr int taken[] = {SIGCHLD, SIGCONT, SIGTERM, SIGINT, SIGHUP};
constexpr int taken_count = sizeof(taken) / sizeof(taken[0]);

struct sigaction s_before[taken_count];
int s_wake[2] = {-1, -1};
bool volatile s_active = false;
sig_atomic_t volatile s_stop = 0;
sig_atomic_t volatile s_continued = 0;

// Signal-safe.
void woken(int sig)
{
    int const saved = errno;
    if (sig == SIGCONT)
        s_continued = 1;
    else if (sig != SIGCHLD && s_stop == 0)
        s_stop = sig;
    // Written after the flags are set, so a reader woken by the byte finds them. A full pipe may
    // refuse it: the bytes already there wake the reader.
    if (s_wake[1] >= 0) {
        char const byte = 0;
        ssize_t const written = write(s_wake[1], &byte, 1);
        static_cast<void>(written);
    }
    errno = saved;
}

void close_wake()
{
    for (int& fd : s_wake) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
}

} // namespace

walk_signals::walk_signals()
{
    if (pipe2(s_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        s_wake[0] = s_wake[1] = -1;
    s_stop = 0;
    s_continued = 0;
    struct sigaction action {};
    action.sa_handler = &woken;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < taken_count; ++i) {
        sigaction(taken[i], nullptr, &s_before[i]);
        // A stop signal that was ignored stays ignored, as in one process.
        bool const stops = taken[i] != SIGCHLD && taken[i] != SIGCONT;
        if (!(stops && s_before[i].sa_handler == SIG_IGN))
            sigaction(taken[i], &action, nullptr);
    }
    s_active = true;
}

walk_signals::~walk_signals()
{
    s_active = false;
    // The actions go back before the pipe closes, or the handler could write to a closed
    // descriptor.
    for (int i = 0; i < taken_count; ++i)
        sigaction(taken[i], &s_before[i], nullptr);
    close_wake();
}

int walk_signals::wake_fd() { return s_wake[0]; }

bool walk_signals::take_wake_ups(bool& continued)
{
    char buffer[64];
    bool came = false;
    // The pipe does not block, so read fails once it is empty and ends the loop: 100 waiting bytes
    // take reads of 64 and 36.
    if (s_wake[0] >= 0)
        while (read(s_wake[0], buffer, sizeof(buffer)) > 0)
            came = true;
    continued = s_continued != 0;
    s_continued = 0;
    return came;
}

int walk_signals::stop_requested() { return s_stop; }

void walk_signals::restore_in_child()
{
    if (!s_active)
        return;
    for (int i = 0; i < taken_count; ++i)
        sigaction(taken[i], &s_before[i], nullptr);
    for (int& fd : s_wake) {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }
    s_active = false;
}

void walk_signals::take_stop()
{
    int const sig = s_stop;
    for (int i = 0; i < taken_count; ++i)
        sigaction(taken[i], &s_before[i], nullptr);
    // Should raise return, the exit status still tells the signal: 128 + 15 = 143 for SIGTERM.
    raise(sig);
    // An action of the program's own that let the program go on.
    std::_Exit(128 + sig);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
