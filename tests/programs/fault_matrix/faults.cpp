/*
 * Turns a fault name into a call that raises it, and checks that the process leaves with the
 * signal handling it started with. A static object records that state before main and registers an
 * exit handler, which compares it with the state at exit and prints one line. A process killed by
 * a signal, or left through _exit, prints none.
 */
#include "faults.hpp"

#include "../../support/deliberate_faults.hpp"
#include "../../support/signal_state.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct fault {
    char const* name;
    void (*raise)();
};

fault const s_faults[] = {
    {"segv", &quort_tests::write_through_null},
    {"bus", &quort_tests::read_past_end_of_mapping},
    {"fpe", &quort_tests::divide_by_zero},
    {"abort", [] { std::abort(); }},
    {"trap", [] { std::raise(SIGTRAP); }},
    {"timeout", &quort_tests::spin_forever},
    {"stack_overflow", &quort_tests::overflow_stack},
};

// Whatever the monitored calls did, the process must leave with the signal
// handling it started with.
class exit_check {
public:
    // atexit takes a plain function without arguments, so report is static and reaches the
    // recorded state through s_instance. Handlers run in reverse order, so those registered later
    // have finished before it compares.
    exit_check() : m_start(quort_tests::current_signal_state()) { std::atexit(&report); }

private:
    // Names what changed, so that a failing run tells where to look.
    static void report()
    {
        quort_tests::signal_state const now = quort_tests::current_signal_state();
        quort_tests::signal_state const& start = s_instance.m_start;
        std::string changed;
        for (int i = 0; i < quort_tests::monitored_signal_count; ++i)
            if (!quort_tests::same_action(start.actions[i], now.actions[i]))
                changed += std::string(" action of ") + strsignal(quort_tests::monitored_signals[i]) + ";";
        if (!quort_tests::same_set(start.mask, now.mask))
            changed += " signal mask;";
        // Judged from the state at exit alone, not against the start.
        if (quort_tests::alarm_pending(now))
            changed += " alarm pending;";
        if (!quort_tests::same_alternate_stack(start.alternate_stack, now.alternate_stack))
            changed += " alternate stack;";
        // Each part brings its own leading space and semicolon, so a leftover alarm alone gives
        // "changed: alarm pending;".
        std::printf("signal handling at exit: %s\n", changed.empty() ? "as at start" : ("changed:" + changed).c_str());
    }

    quort_tests::signal_state m_start;
    static exit_check s_instance;
};

exit_check exit_check::s_instance;

} // namespace

void raise_fault(char const* name)
{
    for (fault const& f : s_faults)
        if (std::strcmp(f.name, name) == 0)
            f.raise();
}

// Any other name, even an unknown one, gets 30.
int time_limit_for(char const* name) { return std::strcmp(name, "timeout") == 0 ? 1 : 30; }
