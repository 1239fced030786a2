#ifndef QUORT_TEST_EXECUTION_MONITOR_HPP
#define QUORT_TEST_EXECUTION_MONITOR_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/detail/owning_ptr.hpp>

namespace quort {

// The one failure report that leaves execution_monitor::execute. Its text
// lives in a process-wide buffer, so forming it allocates nothing.
class execution_exception {
public:
    enum error_code {
        ec_no_error = 0,
        ec_error = 200,
        ec_cpp_exception = 205,
        ec_system_error = 210,
        ec_timeout = 215,
        ec_fatal_error = 220,
        ec_system_fatal_error = 225
    };

    execution_exception(error_code ec, unit_test::const_string what_msg) : m_error_code(ec), m_what(what_msg) {}

    error_code code() const { return m_error_code; }
    unit_test::const_string what() const { return m_what; }

private:
    error_code m_error_code;
    unit_test::const_string m_what;
};

// Thrown by the assertion engine to end the current test case quietly.
class execution_aborted {};

// Thrown by QUORT_SKIP to end the current test case as skipped; the unit
// test monitor takes it.
class execution_skipped {};

// Runs a callback so that whatever goes wrong in it (an escaping exception, a
// fatal signal, an expired time limit) comes back as an execution_exception.
// One thread only; monitors may nest.
class execution_monitor {
public:
    // When installed, called in place of the callback; it calls the callback
    // itself and returns its result.
    class invocation_wrapper {
    public:
        virtual ~invocation_wrapper() = default;
        virtual int invoke(unit_test::callback0<int> const& callback) = 0;
    };

    execution_monitor() : m_invocation_wrapper() {}

    // catch_system_errors: intercept SIGFPE, SIGTRAP, SIGSEGV, SIGBUS and
    // SIGABRT. timeout: whole seconds of real time; 0 or less means none.
    // Returns the callback's result, or 0 when it threw execution_aborted.
    int execute(unit_test::callback0<int> const& callback, bool catch_system_errors, int timeout);

protected:
    // As execute, for a derived monitor that reports what went wrong itself:
    // a caught signal or an expired time limit is not thrown but written into
    // failure, and false returned; reporting it then allocates nothing, even
    // when the signal came from a broken heap. Every other failure is thrown
    // as execute throws it; true when the callback returned.
    bool execute_reporting_signals(unit_test::callback0<int> const& callback, bool catch_system_errors, int timeout,
                                   execution_exception& failure);

    // Null unless a derived monitor installs one.
    detail::owning_ptr<invocation_wrapper> m_invocation_wrapper;
    // When set, a fatal signal caught here first writes the stack of the
    // thread it hit to standard error.
    bool m_write_crash_stack = false;

private:
    int catch_signals(unit_test::callback0<int> const& callback, bool catch_system_errors, int timeout);
};

// Hook for leak detection; this platform has none, so it does nothing.
void detect_memory_leak(long);

} // namespace quort

#endif
