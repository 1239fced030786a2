#ifndef QUORT_TEST_SRC_MONITOR_SIGNAL_END_HPP
#define QUORT_TEST_SRC_MONITOR_SIGNAL_END_HPP

#include "monitor/fatal_signal_hook.hpp"

#include <signal.h>

namespace quort {
namespace detail {

// The signal-safe end of a run, for what the monitor cannot survive: a
// fatal signal on a thread other than the test case's, a fault while one is
// handled or while the library reports, a time-out where the case cannot be
// left safely, a request from outside to stop. Once for the process, it
// writes the running test case's fatal error entry in the log (with the
// stack, when asked, where crash stacks go), the report and the JUnit file,
// and then
// ends the process: with exit_code when that is not 0, otherwise by the
// default action of end.sig. Every signal is blocked meanwhile, so a fault
// in this path ends the process at once by its own default action. Another
// thread that gets here meanwhile waits for the first to end the process.
[[noreturn]] void end_run_from_signal(run_end const& end, int exit_code);

// True once a signal-safe end has begun: a signal that comes meanwhile, such
// as an abort in one of its writes, belongs to that end, not to the test
// case the end interrupted.
bool run_ending_from_signal();

// What such an end writes before the JUnit file's hook: the running case's
// fatal error entry and the report, set by the framework as it starts, for
// the components above this one. Both are called in the signal handler and
// do only what is safe there.
struct run_end_writers {
    void (*fatal_entry)(unit_test::const_string text);
    void (*report)();
};
void set_run_end_writers(run_end_writers writers);

// In a process forked to run one test case: such an end writes nothing,
// since the program's process reports how the case's process ended, and
// what this one wrote straight to the descriptors would come out twice.
void leave_run_ends_to_parent();

// Scoped, for a whole run of test cases: SIGTERM, SIGINT or SIGHUP that
// arrives while a test case runs ends the run as above, the case stopped
// with "the test program was stopped by SIGTERM" (the signal's name);
// outside a test case it takes the action that was in force before. A
// signal that was ignored stays ignored. Puts the actions back when
// destroyed.
class stop_signal_actions {
public:
    stop_signal_actions();
    ~stop_signal_actions();

    stop_signal_actions(stop_signal_actions const&) = delete;
    stop_signal_actions& operator=(stop_signal_actions const&) = delete;

private:
    static void stop(int sig);

    struct sigaction m_prev_actions[3];
    bool m_installed[3];
    stop_signal_actions* m_outer;

    static stop_signal_actions* s_current;
};

// Composes text in a fixed buffer, for the messages that a signal handler
// builds; what does not fit is cut.
class message_buffer {
public:
    message_buffer& operator<<(char const* text);
    unit_test::const_string text() const { return unit_test::const_string(m_text, m_text + m_used); }

private:
    char m_text[256];
    unsigned m_used = 0;
};

} // namespace detail
} // namespace quort

#endif
