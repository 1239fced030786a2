#ifndef QUORT_TESTS_SUPPORT_SIGNAL_STATE_HPP
#define QUORT_TESTS_SUPPORT_SIGNAL_STATE_HPP

#include <signal.h>
#include <sys/time.h>

namespace quort_tests {

// Everything a monitored call may change and must put back: the actions of
// the signals it catches, the alternate signal stack, the signal mask and the
// real-time alarm.
constexpr int monitored_signals[] = {SIGFPE, SIGTRAP, SIGSEGV, SIGBUS, SIGABRT, SIGALRM};
constexpr int monitored_signal_count = sizeof(monitored_signals) / sizeof(monitored_signals[0]);

struct signal_state {
    struct sigaction actions[monitored_signal_count];
    stack_t alternate_stack;
    sigset_t mask;
    itimerval timer;
};

signal_state current_signal_state();

bool same_set(sigset_t const& x, sigset_t const& y);
bool same_action(struct sigaction const& x, struct sigaction const& y);
// A disabled stack has no meaningful address or size.
bool same_alternate_stack(stack_t const& x, stack_t const& y);
bool alarm_pending(signal_state const& s);

} // namespace quort_tests

#endif
