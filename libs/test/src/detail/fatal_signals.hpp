#ifndef QUORT_TEST_SRC_DETAIL_FATAL_SIGNALS_HPP
#define QUORT_TEST_SRC_DETAIL_FATAL_SIGNALS_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/execution_monitor.hpp>

#include <cstddef>

#include <signal.h>

namespace quort {
namespace detail {

// The signals that the execution monitor catches as system errors.
constexpr int fatal_signals[] = {SIGFPE, SIGTRAP, SIGSEGV, SIGBUS, SIGABRT};
constexpr std::size_t fatal_signal_count = sizeof(fatal_signals) / sizeof(fatal_signals[0]);

// Carries a caught signal from catch_signals to execute; never leaves execute.
struct unix_signal_exception {
    execution_exception::error_code code;
    unit_test::const_string message;
};

// The code and the text with which a signal is reported.
unix_signal_exception signal_failure(int sig);

// A stack overflow raises SIGSEGV with no room left on the stack that
// overflowed, so the actions for fatal signals run on this one. Allocated on
// first use, outside any handler, and kept for the life of the process.
stack_t const& alternate_signal_stack();

} // namespace detail
} // namespace quort

#endif
