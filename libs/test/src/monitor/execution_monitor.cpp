#include <quort/test/execution_monitor.hpp>

#include "monitor/crash_stack.hpp"
#include "monitor/signal_handler.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>

namespace quort {

namespace {

using unit_test::const_string;

// The text of the latest execution_exception; fixed so that reporting a
// failure, std::bad_alloc included, needs no memory.
char s_message[512];

[[noreturn]] void throw_execution_exception(execution_exception::error_code ec, const_string prefix, const_string text)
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

// Set by catch_signals when a signal jumped back to it; read and cleared by
// execute right after.
int s_caught_signal = 0;

// Every derived standard exception is caught before its base.
template <typename Call>
int translate_exceptions(Call const& call)
{
    try {
        return call();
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
    } catch (execution_exception const&) {
        throw;
    } catch (...) {
        throw_execution_exception(execution_exception::ec_cpp_exception, "unknown type", const_string());
    }
}

// The stack that the handler took, named and written now that the monitor
// has recovered and the failure is in hand. Naming it allocates, and runs
// the symbolizer: a fault meanwhile (the heap the case broke, say) is caught
// here and the plain form written instead; an outer time limit waits until
// the stack is out.
void write_taken_crash_stack()
{
    if (!detail::crash_frames_taken())
        return;
    sigset_t alarm_only;
    sigset_t before;
    sigemptyset(&alarm_only);
    sigaddset(&alarm_only, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm_only, &before);
    {
        detail::signal_handler const guard(true, 0, false, nullptr);
        if (sigsetjmp(detail::signal_handler::jump_buffer(), 1) == 0) {
            detail::write_taken_crash_stack(true);
        } else {
            detail::signal_handler::signal_handled();
            detail::write_taken_crash_stack(false);
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

} // namespace

int execution_monitor::catch_signals(unit_test::callback0<int> const& callback, bool catch_system_errors, int timeout)
{
    // The stack of a caught signal ends above the frame this returns to.
    detail::signal_handler local_signal_handler(catch_system_errors, timeout, m_write_crash_stack,
                                                __builtin_return_address(0));

    // A caught signal leaves the callback by a long jump back to here, not by
    // unwinding: the destructors of the frames it leaves do not run, and
    // whatever they held stays as it was.
    int const sig = sigsetjmp(detail::signal_handler::jump_buffer(), 1);
    if (sig != 0) {
        s_caught_signal = sig;
        return 0;
    }

    return m_invocation_wrapper ? m_invocation_wrapper->invoke(callback) : callback();
}

bool execution_monitor::execute_reporting_signals(unit_test::callback0<int> const& callback, bool catch_system_errors,
                                                  int timeout, execution_exception& failure)
{
    translate_exceptions([&] { return catch_signals(callback, catch_system_errors, timeout); });
    int const sig = std::exchange(s_caught_signal, 0);
    if (sig == 0)
        return true;
    detail::unix_signal_exception const caught = detail::signal_failure(sig);
    failure = execution_exception(caught.code, caught.message);
    detail::signal_handler::signal_handled();
    write_taken_crash_stack();
    return false;
}

int execution_monitor::execute(unit_test::callback0<int> const& callback, bool catch_system_errors, int timeout)
{
    int const result = translate_exceptions([&] { return catch_signals(callback, catch_system_errors, timeout); });
    int const sig = std::exchange(s_caught_signal, 0);
    if (sig == 0)
        return result;
    detail::unix_signal_exception const caught = detail::signal_failure(sig);
    detail::signal_handler::signal_handled();
    write_taken_crash_stack();
    throw execution_exception(caught.code, caught.message);
}

void detect_memory_leak(long) {}

} // namespace quort
