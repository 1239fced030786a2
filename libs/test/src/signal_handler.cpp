/*
 * Turns signals into a long jump out of the code that raised them. The constructor makes the new
 * handler the active one, installs the signal actions and arms the alarm; a signal then reaches
 * jump_to_active_handler, which jumps through the active handler's buffer. signal_failure
 * translates a signal number into an exception value. The destructor puts back what was there
 * before, so nested handlers must be destroyed in the reverse order of their construction.
 */
#include "detail/signal_handler.hpp"

#include "detail/crash_stack.hpp"

#include <algorithm>
#include <cstddef>

#include <signal.h>
#include <unistd.h>

namespace quort {
namespace detail {

signal_handler* signal_handler::s_active_handler = nullptr;

stack_t const& alternate_signal_stack()
{
    // Built on first use and shared from then on. Nothing frees the buffer, so the stack stays
    // valid until the process ends.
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
    case SIGTRAP:
        return {execution_exception::ec_system_error, "signal: SIGTRAP (perhaps integer divide by zero)"};
    case SIGABRT:
        return {execution_exception::ec_system_error, "signal: SIGABRT (application abort requested)"};
    case SIGFPE:
        return {execution_exception::ec_system_error, "signal: SIGFPE (arithmetic exception)"};
    // Memory violations are the one group reported as fatal.
    case SIGSEGV:
    case SIGBUS:
        return {execution_exception::ec_system_fatal_error, "signal: memory access violation"};
    case SIGALRM:
        return {execution_exception::ec_timeout, "signal: SIGALRM (timeout while executing function)"};
    default:
        return {execution_exception::ec_system_error, "signal: unrecognized signal"};
    }
}

signal_handler::signal_handler(bool catch_system_errors, int timeout, bool write_crash_stack)
    : m_prev_handler(s_active_handler),
      m_catch_fatal_signals(catch_system_errors),
      m_timeout_armed(timeout > 0),
      m_write_crash_stack(write_crash_stack),
      m_stack_installed(false),
      m_prev_alarm(0),
      m_alarm_set(0)
{
    // May allocate, so before anything is changed.
    stack_t const* const stack = m_catch_fatal_signals ? &alternate_signal_stack() : nullptr;
    if (m_catch_fatal_signals && m_write_crash_stack)
        prepare_crash_stack();

    // Set before the actions are installed, since a signal may arrive at once and the handler
    // function follows this pointer.
    s_active_handler = this;

    if (m_catch_fatal_signals || m_timeout_armed) {
        m_action.sa_handler = &jump_to_active_handler;
        // The alternate stack lets the handler run even when the ordinary stack is exhausted.
        m_action.sa_flags = m_catch_fatal_signals ? SA_ONSTACK : 0;
        sigemptyset(&m_action.sa_mask);
    }

    if (m_catch_fatal_signals) {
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
        // alarm returns the seconds left of a pending alarm, or 0 for none. With 10 asked for and
        // 3 pending, the alarm is set again to 3.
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
        // Stopped before the old action returns, so that this handler's alarm cannot reach the
        // outer one.
        unsigned const left = alarm(0);
        sigaction(SIGALRM, &m_prev_alarm_action, nullptr);
        if (m_prev_alarm != 0) {
            // With 30 pending outside, 10 set here and 4 left, 6 have passed and 24 are armed
            // again. An outer limit that is used up gets 1 second, because alarm(0) would cancel
            // it.
            unsigned const elapsed = m_alarm_set - std::min(left, m_alarm_set);
            alarm(m_prev_alarm > elapsed ? m_prev_alarm - elapsed : 1);
        }
    }

    if (m_catch_fatal_signals) {
        for (std::size_t i = 0; i < fatal_signal_count; ++i)
            sigaction(fatal_signals[i], &m_prev_fatal_actions[i], nullptr);
        if (m_stack_installed)
            sigaltstack(&m_prev_stack, nullptr);
    }

    s_active_handler = m_prev_handler;
}

void signal_handler::jump_to_active_handler(int sig)
{
    // A timeout is no crash, so it writes no stack.
    if (sig != SIGALRM && s_active_handler->m_write_crash_stack)
        write_crash_stack(sig);
    // The signal number becomes the result of sigsetjmp; it is never 0, which marks the direct
    // return.
    siglongjmp(s_active_handler->m_jump_buffer, sig);
}

} // namespace detail
} // namespace quort
