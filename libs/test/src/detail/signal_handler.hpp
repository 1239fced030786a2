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

// Scoped: installs the actions and the alarm, and puts back everything it
// changed when destroyed. Live handlers form a stack through m_prev_handler;
// a caught signal always jumps to the innermost one.
class signal_handler {
public:
    signal_handler(bool catch_system_errors, int timeout);
    ~signal_handler();

    signal_handler(signal_handler const&) = delete;
    signal_handler& operator=(signal_handler const&) = delete;

    static sigjmp_buf& jump_buffer() { return s_active_handler->m_jump_buffer; }

private:
    static void jump_to_active_handler(int sig);

    static constexpr int s_fatal_signals[] = {SIGFPE, SIGTRAP, SIGSEGV, SIGBUS, SIGABRT};
    static constexpr std::size_t s_fatal_count = sizeof(s_fatal_signals) / sizeof(s_fatal_signals[0]);

    struct sigaction m_action;
    struct sigaction m_prev_fatal_actions[s_fatal_count];
    struct sigaction m_prev_alarm_action;
    sigjmp_buf m_jump_buffer;
    signal_handler* m_prev_handler;
    bool m_catch_fatal_signals;
    bool m_timeout_armed;
    bool m_stack_installed;
    stack_t m_prev_stack;
    unsigned m_prev_alarm;
    unsigned m_alarm_set;

    static signal_handler* s_active_handler;
};

} // namespace detail
} // namespace quort

#endif
