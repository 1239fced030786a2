#include "monitor/fatal_signal_hook.hpp"

#include "monitor/signal_handler.hpp"

#include <atomic>
#include <cerrno>
#include <cstddef>

#include <signal.h>

namespace quort {
namespace detail {

namespace {

std::atomic<void (*)(run_end const&)> s_hook{nullptr};
bool s_installed = false;
struct sigaction s_previous_actions[fatal_signal_count];
bool s_stack_installed = false;
stack_t s_previous_stack;

void call_hook(int sig, siginfo_t* info, void*)
{
    int const saved_errno = errno;

    unix_signal_exception const failure = signal_failure(sig);
    call_fatal_signal_hook({sig, failure.message, failure.code, false, false});

    for (std::size_t i = 0; i < fatal_signal_count; ++i)
        if (fatal_signals[i] == sig)
            sigaction(sig, &s_previous_actions[i], nullptr);

    // A fault comes again when the handler returns, and meets the previous
    // action with its own context. A signal that was sent, or a trap, which
    // does not repeat, is sent again and arrives once the handler returns.
    bool const repeats = info && info->si_code > 0 && sig != SIGTRAP && sig != SIGABRT;
    if (!repeats)
        raise(sig);
    errno = saved_errno;
}

} // namespace

void install_fatal_signal_hook(void (*hook)(run_end const& end))
{
    struct sigaction action;
    action.sa_sigaction = &call_hook;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);

    s_stack_installed = sigaltstack(&alternate_signal_stack(), &s_previous_stack) == 0;
    for (std::size_t i = 0; i < fatal_signal_count; ++i)
        sigaction(fatal_signals[i], &action, &s_previous_actions[i]);
    s_installed = true;
    s_hook.store(hook);
}

void remove_fatal_signal_hook()
{
    s_hook.store(nullptr);
    if (!s_installed)
        return;
    s_installed = false;
    for (std::size_t i = 0; i < fatal_signal_count; ++i)
        sigaction(fatal_signals[i], &s_previous_actions[i], nullptr);
    if (s_stack_installed)
        sigaltstack(&s_previous_stack, nullptr);
    s_stack_installed = false;
}

// Once: a fault inside the hook ends the program with the second signal.
void call_fatal_signal_hook(run_end const& end)
{
    if (void (*const hook)(run_end const&) = s_hook.exchange(nullptr))
        hook(end);
}

void forget_fatal_signal_hook() { s_hook = nullptr; }

} // namespace detail
} // namespace quort
