#include "signal_state.hpp"

#include <cstring>

namespace quort_tests {

signal_state current_signal_state()
{
    signal_state s;
    std::memset(&s, 0, sizeof s);
    for (int i = 0; i < monitored_signal_count; ++i)
        sigaction(monitored_signals[i], nullptr, &s.actions[i]);
    sigaltstack(nullptr, &s.alternate_stack);
    sigprocmask(SIG_BLOCK, nullptr, &s.mask);
    getitimer(ITIMER_REAL, &s.timer);
    return s;
}

bool same_set(sigset_t const& x, sigset_t const& y)
{
    for (int sig = 1; sig < NSIG; ++sig)
        if (sigismember(&x, sig) != sigismember(&y, sig))
            return false;
    return true;
}

bool same_action(struct sigaction const& x, struct sigaction const& y)
{
    // The C library may add flags of its own to every action it installs (a
    // restorer on Linux), so an untouched default and a restored one differ
    // there; only the flags a program sets count.
    int const program_flags = static_cast<int>(SA_NOCLDSTOP | SA_NOCLDWAIT | SA_SIGINFO | SA_ONSTACK | SA_RESTART |
                                               SA_NODEFER | SA_RESETHAND);
    return x.sa_handler == y.sa_handler && (x.sa_flags & program_flags) == (y.sa_flags & program_flags) &&
           same_set(x.sa_mask, y.sa_mask);
}

bool same_alternate_stack(stack_t const& x, stack_t const& y)
{
    if (x.ss_flags != y.ss_flags)
        return false;
    return (x.ss_flags & SS_DISABLE) || (x.ss_sp == y.ss_sp && x.ss_size == y.ss_size);
}

bool alarm_pending(signal_state const& s) { return s.timer.it_value.tv_sec != 0 || s.timer.it_value.tv_usec != 0; }

} // namespace quort_tests
