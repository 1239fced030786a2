#include "monitor/signal_handler.hpp"

#include "monitor/detail/crash_stack.hpp"

#include <algorithm>
#include <cstddef>

#include <signal.h>
#include <unistd.h>

namespace quort {
namespace detail {

signal_handler* signal_handler::s_active_handler = nullptr;
standing_signal_actions* standing_signal_actions::s_current = nullptr;

stack_t const& alternate_signal_stack()
{
    static stack_t const stack = [] {
        std::size_t const size = std::max<std::size_t>(64 * 1024, static_cast<std::size_t>(SIGSTKSZ));
        stack_t s;
        s.ss_sp = new char[size];
        s.ss_size = size;
        s.ss_flags = 0;
        return s;
    }();
    return stack;
}

unix_signal_exception signal_failure(int sig)
{
    switch (sig) {
        case SIGTRAP: return {execution_exception::ec_system_error, "signal: SIGTRAP (perhaps integer divide by zero)"};
        case SIGABRT: return {execution_exception::ec_system_error, "signal: SIGABRT (application abort requested)"};
        case SIGFPE: return {execution_exception::ec_system_error, "signal: SIGFPE (arithmetic exception)"};
        case SIGSEGV:
        case SIGBUS: return {execution_exception::ec_system_fatal_error, "signal: memory access violation"};
        case SIGALRM: return {execution_exception::ec_timeout, "signal: SIGALRM (timeout while executing function)"};
        default: return {execution_exception::ec_system_error, "signal: unrecognized signal"};
    }
}

standing_signal_actions::standing_signal_actions() : m_stack_installed(false), m_in_place(true), m_outer(s_current)
{
    stack_t const& stack = alternate_signal_stack();
    struct sigaction action;
    signal_handler::prepare_action(action, true);
    m_stack_installed = sigaltstack(&stack, &m_prev_stack) == 0;
    for (std::size_t i = 0; i < fatal_signal_count; ++i)
        sigaction(fatal_signals[i], &action, &m_prev_actions[i]);
    s_current = this;
}

standing_signal_actions::~standing_signal_actions()
{
    s_current = m_outer;
    for (std::size_t i = 0; i < fatal_signal_count; ++i)
        sigaction(fatal_signals[i], &m_prev_actions[i], nullptr);
    if (m_stack_installed)
        sigaltstack(&m_prev_stack, nullptr);
}

void standing_signal_actions::give_up(int sig)
{
    if (!s_current) {
        // Not yet or no longer standing: the default action ends the process.
        signal(sig, SIG_DFL);
        return;
    }
    for (standing_signal_actions* standing = s_current; standing; standing = standing->m_outer) {
        standing->m_in_place = false;
        for (std::size_t i = 0; i < fatal_signal_count; ++i)
            if (fatal_signals[i] == sig) {
                sigaction(sig, &standing->m_prev_actions[i], nullptr);
                break;
            }
        // The outermost one holds the action from before any of them.
        if (!standing->m_outer)
            break;
    }
}

void signal_handler::prepare_action(struct sigaction& action, bool on_alternate_stack)
{
    action.sa_handler = &jump_to_active_handler;
    action.sa_flags = on_alternate_stack ? SA_ONSTACK : 0;
    sigemptyset(&action.sa_mask);
}

signal_handler::signal_handler(bool catch_system_errors, int timeout, bool write_crash_stack)
    : m_prev_handler(s_active_handler),
      m_catch_fatal_signals(catch_system_errors),
      m_timeout_armed(timeout > 0),
      m_write_crash_stack(write_crash_stack),
      m_installed_fatal_actions(catch_system_errors && !standing_signal_actions::in_place()),
      m_stack_installed(false),
      m_prev_alarm(0),
      m_alarm_set(0)
{
    // May allocate, so before anything is changed.
    stack_t const* const stack = m_installed_fatal_actions ? &alternate_signal_stack() : nullptr;
    if (m_catch_fatal_signals && m_write_crash_stack)
        prepare_crash_stack();

    s_active_handler = this;

    if (m_installed_fatal_actions || m_timeout_armed)
        prepare_action(m_action, m_catch_fatal_signals);

    if (m_installed_fatal_actions) {
        // Refused while running on an alternate stack already; that one then serves.
        m_stack_installed = sigaltstack(stack, &m_prev_stack) == 0;
        for (std::size_t i = 0; i < fatal_signal_count; ++i)
            sigaction(fatal_signals[i], &m_action, &m_prev_fatal_actions[i]);
    }

    if (m_timeout_armed) {
        sigaction(SIGALRM, &m_action, &m_prev_alarm_action);
        // A pending alarm is an outer monitor's time limit: the earlier
        // deadline wins, and the rest of the outer one is re-armed on the way out.
        m_alarm_set = static_cast<unsigned>(timeout);
        m_prev_alarm = alarm(m_alarm_set);
        if (m_prev_alarm != 0 && m_prev_alarm < m_alarm_set) {
            m_alarm_set = m_prev_alarm;
            alarm(m_alarm_set);
        }
    }
}

signal_handler::~signal_handler()
{
    if (m_timeout_armed) {
        unsigned const left = alarm(0);
        sigaction(SIGALRM, &m_prev_alarm_action, nullptr);
        if (m_prev_alarm != 0) {
            unsigned const elapsed = m_alarm_set - std::min(left, m_alarm_set);
            alarm(m_prev_alarm > elapsed ? m_prev_alarm - elapsed : 1);
        }
    }

    if (m_installed_fatal_actions) {
        for (std::size_t i = 0; i < fatal_signal_count; ++i)
            sigaction(fatal_signals[i], &m_prev_fatal_actions[i], nullptr);
        if (m_stack_installed)
            sigaltstack(&m_prev_stack, nullptr);
    }

    s_active_handler = m_prev_handler;
}

bool signal_handler::fatal_signals_caught()
{
    for (signal_handler const* h = s_active_handler; h; h = h->m_prev_handler)
        if (h->m_catch_fatal_signals)
            return true;
    return false;
}

void signal_handler::jump_to_active_handler(int sig)
{
    // A standing action met a fatal signal that no monitored call catches:
    // the previous action takes it, once this routine returns.
    if (sig != SIGALRM && !fatal_signals_caught()) {
        standing_signal_actions::give_up(sig);
        raise(sig);
        return;
    }
    if (sig != SIGALRM && s_active_handler->m_write_crash_stack)
        write_crash_stack(sig);
    siglongjmp(s_active_handler->m_jump_buffer, sig);
}

} // namespace detail
} // namespace quort
