#ifndef QUORT_TEST_SRC_MONITOR_FATAL_SIGNAL_HOOK_HPP
#define QUORT_TEST_SRC_MONITOR_FATAL_SIGNAL_HOOK_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/execution_monitor.hpp>

namespace quort {
namespace detail {

// How a signal ends the run: what the test case that was running failed
// with, for the log and the JUnit file.
struct run_end {
    int sig;
    unit_test::const_string message;
    execution_exception::error_code code;
    // Stopped from outside (SIGTERM, SIGINT, SIGHUP) rather than failed.
    bool interrupted;
    // The stack of the thread the signal hit goes with the entry.
    bool crash_stack;
};

// While installed, a fatal signal that no monitored call catches (one of
// those the execution monitor catches as system errors) first calls the
// hook, once, and then takes its course under the action that was in force
// before: the program ends as it would have without the hook. The hook runs
// in the signal handler, on the alternate signal stack, so a stack overflow
// reaches it too; it must do only what is safe there.
void install_fatal_signal_hook(void (*hook)(run_end const& end));
// Puts back the actions and the alternate stack that install replaced.
void remove_fatal_signal_hook();
// In a process forked to run a test case: the hook is called no more, and
// the actions stay as they are.
void forget_fatal_signal_hook();

// Calls the hook, if installed and not yet called, for another end of the
// run from a signal handler. Signal-safe.
void call_fatal_signal_hook(run_end const& end);

} // namespace detail
} // namespace quort

#endif
