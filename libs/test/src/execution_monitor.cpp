#include <quort/test/execution_monitor.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <setjmp.h>
#include <signal.h>
#include <unistd.h>

namespace quort {
namespace detail {

// Carries a caught signal from catch_signals to execute; never leaves execute.
struct unix_signal_exception {
    execution_exception::error_code code;
    unit_test::const_string message;
};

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

signal_handler* signal_handler::s_active_handler = nullptr;

} // namespace detail

namespace {

using unit_test::const_string;

// A stack overflow raises SIGSEGV with no room left for the action on the
// stack that overflowed, so the fatal-signal action runs on this one. It is
// allocated on first use and kept for the life of the process: a monitored
// callback may end the process while its handler is still live.
stack_t const& alternate_stack()
{
    static stack_t const stack = [] {
        std::size_t const size = std::max<std::size_t>(64 * 1024, SIGSTKSZ);
        stack_t s;
        s.ss_sp = new char[size];
        s.ss_size = size;
        s.ss_flags = 0;
        return s;
    }();
    return stack;
}

// The text of the latest execution_exception; fixed so that reporting a
// failure, std::bad_alloc included, needs no memory.
char s_message[512];

[[noreturn]] void throw_execution_exception(execution_exception::error_code ec, const_string prefix,
                                            const_string text)
{
    std::size_t const capacity = sizeof(s_message) - 1;
    s_message[0] = '\0';
    std::strncat(s_message, prefix.begin(), std::min(prefix.size(), capacity));
    std::size_t const used = std::strlen(s_message);
    std::strncat(s_message, text.begin(), std::min(text.size(), capacity - used));
    throw execution_exception(ec, const_string(s_message));
}

[[noreturn]] void throw_std_exception(const_string prefix, std::exception const& ex)
{
    throw_execution_exception(execution_exception::ec_cpp_exception, prefix, ex.what());
}

detail::unix_signal_exception signal_failure(int sig)
{
    switch (sig) {
    case SIGTRAP:
        return {execution_exception::ec_system_error, "signal: SIGTRAP (perhaps integer divide by zero)"};
    case SIGABRT:
        return {execution_exception::ec_system_error, "signal: SIGABRT (application abort requested)"};
    case SIGFPE:
        return {execution_exception::ec_system_error, "signal: SIGFPE (arithmetic exception)"};
    case SIGSEGV:
    case SIGBUS:
        return {execution_exception::ec_system_fatal_error, "signal: memory access violation"};
    case SIGALRM:
        return {execution_exception::ec_timeout, "signal: SIGALRM (timeout while executing function)"};
    default:
        return {execution_exception::ec_system_error, "signal: unrecognized signal"};
    }
}

} // namespace

namespace detail {

signal_handler::signal_handler(bool catch_system_errors, int timeout)
    : m_prev_handler(s_active_handler),
      m_catch_fatal_signals(catch_system_errors),
      m_timeout_armed(timeout > 0),
      m_stack_installed(false),
      m_prev_alarm(0),
      m_alarm_set(0)
{
    // May allocate, so before anything is changed.
    stack_t const* const stack = m_catch_fatal_signals ? &alternate_stack() : nullptr;

    s_active_handler = this;

    if (m_catch_fatal_signals || m_timeout_armed) {
        m_action.sa_handler = &jump_to_active_handler;
        m_action.sa_flags = m_catch_fatal_signals ? SA_ONSTACK : 0;
        sigemptyset(&m_action.sa_mask);
    }

    if (m_catch_fatal_signals) {
        // Refused while running on an alternate stack already; that one then serves.
        m_stack_installed = sigaltstack(stack, &m_prev_stack) == 0;
        for (std::size_t i = 0; i < s_fatal_count; ++i)
            sigaction(s_fatal_signals[i], &m_action, &m_prev_fatal_actions[i]);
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

    if (m_catch_fatal_signals) {
        for (std::size_t i = 0; i < s_fatal_count; ++i)
            sigaction(s_fatal_signals[i], &m_prev_fatal_actions[i], nullptr);
        if (m_stack_installed)
            sigaltstack(&m_prev_stack, nullptr);
    }

    s_active_handler = m_prev_handler;
}

void signal_handler::jump_to_active_handler(int sig)
{
    siglongjmp(s_active_handler->m_jump_buffer, sig);
}

} // namespace detail

int execution_monitor::catch_signals(unit_test::callback0<int> const& F, bool catch_system_errors, int timeout)
{
    detail::signal_handler local_signal_handler(catch_system_errors, timeout);

    int const sig = sigsetjmp(detail::signal_handler::jump_buffer(), 1);
    if (sig != 0)
        throw signal_failure(sig);

    return m_invocation_wrapper ? m_invocation_wrapper->invoke(F) : F();
}

int execution_monitor::execute(unit_test::callback0<int> const& F, bool catch_system_errors, int timeout)
{
    // Every derived standard exception is caught before its base.
    try {
        return catch_signals(F, catch_system_errors, timeout);
    } catch (execution_aborted const&) {
        return 0;
    } catch (char const* ex) {
        throw_execution_exception(execution_exception::ec_cpp_exception, "C string: ", ex);
    } catch (std::string const& ex) {
        throw_execution_exception(execution_exception::ec_cpp_exception, "std::string: ", ex.c_str());
    } catch (std::bad_alloc const& ex) {
        throw_std_exception("std::bad_alloc: ", ex);
    } catch (std::bad_cast const& ex) {
        throw_std_exception("std::bad_cast: ", ex);
    } catch (std::bad_typeid const& ex) {
        throw_std_exception("std::bad_typeid: ", ex);
    } catch (std::bad_exception const& ex) {
        throw_std_exception("std::bad_exception: ", ex);
    } catch (std::domain_error const& ex) {
        throw_std_exception("std::domain_error: ", ex);
    } catch (std::invalid_argument const& ex) {
        throw_std_exception("std::invalid_argument: ", ex);
    } catch (std::length_error const& ex) {
        throw_std_exception("std::length_error: ", ex);
    } catch (std::out_of_range const& ex) {
        throw_std_exception("std::out_of_range: ", ex);
    } catch (std::range_error const& ex) {
        throw_std_exception("std::range_error: ", ex);
    } catch (std::overflow_error const& ex) {
        throw_std_exception("std::overflow_error: ", ex);
    } catch (std::underflow_error const& ex) {
        throw_std_exception("std::underflow_error: ", ex);
    } catch (std::logic_error const& ex) {
        throw_std_exception("std::logic_error: ", ex);
    } catch (std::runtime_error const& ex) {
        throw_std_exception("std::runtime_error: ", ex);
    } catch (std::exception const& ex) {
        throw_std_exception("std::exception: ", ex);
    } catch (detail::unix_signal_exception const& ex) {
        throw_execution_exception(ex.code, ex.message, const_string());
    } catch (execution_exception const&) {
        throw;
    } catch (...) {
        throw_execution_exception(execution_exception::ec_cpp_exception, "unknown type", const_string());
    }
}

void detect_memory_leak(long) {}

} // namespace quort
