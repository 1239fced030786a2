#ifndef QUORT_TEST_SRC_DETAIL_SIGNAL_HANDLER_HPP
#define QUORT_TEST_SRC_DETAIL_SIGNAL_HANDLER_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/execution_monitor.hpp>

#include <cstddef>

#include <setjmp.h>
#include <signal.h>

namespace quort {
namespace detail {

// Carries a caught signal from catch_signals to execute; never leaves execute.
struct unix_signal_exception {
    execution_exception::error_code code;
    unit_test::const_string message;
};

// The failure that a caught signal stands for.
unix_signal_exception signal_failure(int sig);

// The signals caught as system errors.
constexpr int fatal_signals[] = {SIGFPE, SIGTRAP, SIGSEGV, SIGBUS, SIGABRT};
constexpr std::size_t fatal_signal_count = sizeof(fatal_signals) / sizeof(fatal_signals[0]);

// A stack overflow raises SIGSEGV with no room left for an action on the
// stack that overflowed, so the actions for fatal signals run on this one.
// Allocated on first use, which must be outside any handler, and kept for
// the life of the process: a monitored callback may end the process while
// its handler is still live.
stack_t const& alternate_signal_stack();

// Scoped: installs the actions and the alarm, and puts back everything it
// changed when destroyed. Live handlers form a stack through m_prev_handler;
// a caught signal always jumps to the innermost one.
class signal_handler {
public:
    // write_crash_stack: a caught fatal signal first writes the stack of the
    // thread it hit to standard error.
    signal_handler(bool catch_system_errors, int timeout, bool write_crash_stack);
    ~signal_handler();

    signal_handler(signal_handler const&) = delete;
    signal_handler& operator=(signal_handler const&) = delete;

    static sigjmp_buf& jump_buffer() { return s_active_handler->m_jump_buffer; }

private:
    static void jump_to_active_handler(int sig);

    struct sigaction m_action;
    struct sigaction m_prev_fatal_actions[fatal_signal_count];
    struct sigaction m_prev_alarm_action;
    sigjmp_buf m_jump_buffer;
    signal_handler* m_prev_handler;
    bool m_catch_fatal_signals;
    bool m_timeout_armed;
    bool m_write_crash_stack;
    bool m_stack_installed;
    stack_t m_prev_stack;
    unsigned m_prev_alarm;
    unsigned m_alarm_set;

    static signal_handler* s_active_handler;
};

} // namespace detail
} // namespace quort

#endif
