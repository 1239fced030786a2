#ifndef QUORT_TEST_SRC_MONITOR_FATAL_SIGNAL_HOOK_HPP
#define QUORT_TEST_SRC_MONITOR_FATAL_SIGNAL_HOOK_HPP

namespace quort {
namespace detail {

// While installed, a fatal signal that no monitored call catches (one of
// those the execution monitor catches as system errors) first calls the
// hook, once, and then takes its course under the action that was in force
// before: the program ends as it would have without the hook. The hook runs
// in the signal handler, on the alternate signal stack, so a stack overflow
// reaches it too; it must do only what is safe there.
void install_fatal_signal_hook(void (*hook)(int sig));
// Puts back the actions and the alternate stack that install replaced.
void remove_fatal_signal_hook();
// In a process forked to run a test case: the hook is called no more, and
// the actions stay as they are.
void forget_fatal_signal_hook();

} // namespace detail
} // namespace quort

#endif
