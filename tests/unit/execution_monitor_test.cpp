/*
 * Runs callbacks under execution_monitor and checks what comes out of execute and what the call
 * does to the signal state of the process. Helpers turn a failure into a code and a message, and
 * take snapshots of signal actions, alternate stack, mask and alarm before, during and after a
 * call. That state is shared by the whole process, so the fixture saves it, installs recognizable
 * values and puts the saved ones back. Later tests nest monitors and add standing_signal_actions,
 * whose actions outlast single calls. Cases that should end the process run as death tests in a
 * child.
 */
#include <quort/test/execution_monitor.hpp>

#include "../support/deliberate_faults.hpp"
#include "../support/signal_state.hpp"
#include "monitor/signal_handler.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using quort::execution_exception;
using quort::execution_monitor;
using quort::unit_test::callback0;
using quort::unit_test::const_string;

// Owns its text, so it can be compared after other monitored calls have reported failures of their
// own.
struct failure {
    int code;
    std::string message;
};

std::string text_of(const_string s) { return std::string(s.begin(), s.size()); }

// Runs f under a monitor of its own and expects it to fail. The defaults catch system errors and
// set no time limit.
failure failure_of(callback0<int> const& f, bool catch_system_errors = true, int timeout = 0)
{
    execution_monitor monitor;
    try {
        int const result = monitor.execute(f, catch_system_errors, timeout);
        ADD_FAILURE() << "execute returned " << result << " instead of failing";
    } catch (execution_exception const& ex) {
        // The text is copied at once because the next failure may be written to the same buffer.
        return {ex.code(), text_of(ex.what())};
    }
    // Reached after the callback returned normally; no expected code is -1, so the caller's
    // comparison fails as well.
    return {-1, ""};
}

using quort_tests::alarm_pending;
using quort_tests::monitored_signals;
using quort_tests::same_action;
using quort_tests::same_set;
using process_state = quort_tests::signal_state;

process_state current_state() { return quort_tests::current_signal_state(); }

// Compares two snapshots taken around a monitored call. The alarm is the exception: it is not
// compared with the earlier state, but must not be pending in the later one.
void expect_same_state(process_state const& before, process_state const& after)
{
    // The order is that of monitored_signals: indices 0 to 4 are the fatal signals and index 5 is
    // the alarm, which later tests rely on.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(same_action(before.actions[i], after.actions[i]))
            << "action of " << strsignal(monitored_signals[i]);
    EXPECT_EQ(before.alternate_stack.ss_sp, after.alternate_stack.ss_sp);
    EXPECT_EQ(before.alternate_stack.ss_size, after.alternate_stack.ss_size);
    EXPECT_EQ(before.alternate_stack.ss_flags, after.alternate_stack.ss_flags);
    EXPECT_TRUE(same_set(before.mask, after.mask)) << "signal mask";
    EXPECT_FALSE(alarm_pending(after)) << "alarm left pending";
}

int forever()
{
    quort_tests::spin_forever();
    // Not reached, but the callback type needs an int result.
    return 0;
}

int write_through_null()
{
    quort_tests::write_through_null();
    return 0;
}

int call_abort() { std::abort(); }

// One plain function for each signal, so that it fits the function pointer in signal_case, which
// could not hold a lambda with captures.
template <int Sig>
int raise_signal()
{
    std::raise(Sig);
    return 0;
}

int overflow_stack()
{
    quort_tests::overflow_stack();
    return 0;
}

// Distinct prior dispositions, so that a reset to the defaults would not pass
// for a restore.
alignas(16) char s_own_alternate_stack[64 * 1024];

// Does nothing, as only its address matters: it marks an action that was set before the monitor
// ran.
void prior_handler(int) {}

// Gives each test known signal actions and a known alternate stack, and puts back what the process
// had before.
class execution_monitor_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the calls below, or TearDown would restore the test's own handler
        // instead of the original actions.
        m_saved = current_state();
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = &prior_handler;
        // A flag and a masked signal give the action more to preserve than the address of its
        // handler.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGUSR1);
        for (int sig : monitored_signals)
            sigaction(sig, &action, nullptr);
        stack_t own;
        own.ss_sp = s_own_alternate_stack;
        own.ss_size = sizeof s_own_alternate_stack;
        own.ss_flags = 0;
        // The buffer is static, so the stack registered here stays valid however the test leaves
        // its functions.
        sigaltstack(&own, nullptr);
    }

    void TearDown() override
    {
        for (int i = 0; i < 6; ++i)
            sigaction(monitored_signals[i], &m_saved.actions[i], nullptr);
        // If there was no alternate stack before, the saved flags hold SS_DISABLE and this call
        // switches the test's own one off.
        sigaltstack(&m_saved.alternate_stack, nullptr);
    }

private:
    process_state m_saved;
};

// Return values

TEST_F(execution_monitor_test, returns_the_callback_result)
{
    execution_monitor monitor;
    EXPECT_EQ(42, monitor.execute([] { return 42; }, true, 0));
    // The callback ends well within its three seconds, so the limit has no effect on the result,
    // and a negative result is not taken for an error.
    EXPECT_EQ(-7, monitor.execute([] { return -7; }, false, 3));
}

TEST_F(execution_monitor_test, execution_aborted_ends_quietly_with_zero)
{
    execution_monitor monitor;
    // This exception is a way to stop, not a failure: execute swallows it and returns 0.
    EXPECT_EQ(0, monitor.execute([]() -> int { throw quort::execution_aborted(); }, true, 0));
}

TEST_F(execution_monitor_test, execution_exception_comes_out_unchanged)
{
    // Static, so the text is still there when the exception has left the lambda and its address
    // can be compared.
    static char const own_text[] = "raised by a nested monitor";
    execution_monitor monitor;
    try {
        monitor.execute([]() -> int { throw execution_exception(execution_exception::ec_fatal_error, own_text); }, true,
                        0);
        FAIL() << "nothing thrown";
    } catch (execution_exception const& ex) {
        EXPECT_EQ(execution_exception::ec_fatal_error, ex.code());
        // Compares addresses, not characters: the exception passes through with its own text and
        // is not copied to the monitor's message buffer.
        EXPECT_EQ(own_text, ex.what().begin());
        EXPECT_EQ(std::strlen(own_text), ex.what().size());
    }
}

TEST_F(execution_monitor_test, invocation_wrapper_runs_in_place_of_the_callback)
{
    struct adding_wrapper : execution_monitor::invocation_wrapper {
        // The wrapper has to call F itself and its return value becomes the result of execute: 5 +
        // 100 gives 105.
        int invoke(callback0<int> const& F) override { return F() + 100; }
    };
    struct wrapped_monitor : execution_monitor {
        // The pointer is a member that derived monitors can reach; reset hands the new wrapper
        // over to it.
        wrapped_monitor() { m_invocation_wrapper.reset(new adding_wrapper); }
    };
    wrapped_monitor monitor;
    EXPECT_EQ(105, monitor.execute([] { return 5; }, true, 0));
}

// Exception translation

struct my_runtime_error : std::runtime_error {
    my_runtime_error() : std::runtime_error("derived runtime") {}
};

// Derives from out_of_range, which is itself a logic_error: the message must name the nearest
// standard class, so the more derived type has to be matched before its base.
struct my_out_of_range : std::out_of_range {
    my_out_of_range() : std::out_of_range("derived range") {}
};

struct my_exception : std::exception {
    char const* what() const noexcept override { return "derived exception"; }
};

// A null text must not be read as a string; the message is then the prefix alone.
struct silent_exception : std::exception {
    char const* what() const noexcept override { return nullptr; }
};

// Has no standard base class, so nothing but the catch for unknown types can match it.
struct unrelated {};

struct translation_case {
    // Also becomes part of the test name, so it must be unique and use just letters, digits and
    // underscores.
    char const* name;
    std::function<void()> thrower;
    std::string message;
};

// GoogleTest finds this by argument type and prints the name; otherwise it would show the bytes of
// the structure.
void PrintTo(translation_case const& c, std::ostream* os) { *os << c.name; }

class execution_monitor_translation : public ::testing::TestWithParam<translation_case> {};

TEST_P(execution_monitor_translation, gives_code_205_and_the_prefixed_text)
{
    translation_case const& c = GetParam();
    // If the thrower returned, the 0 would come out of execute and failure_of would report the
    // missing failure.
    failure const f = failure_of([&c]() -> int {
        c.thrower();
        return 0;
    });
    EXPECT_EQ(execution_exception::ec_cpp_exception, f.code);
    EXPECT_EQ(c.message, f.message);
}

// Where the standard leaves the text of what() to the library, the expected value asks the library
// for it. The string with a null byte holds five characters, but the message ends at that byte,
// leaving "ab". In the last row the prefix "std::runtime_error: " takes 20 of the 511 characters,
// so 491 of the 600 x remain.
INSTANTIATE_TEST_SUITE_P(
    every_row, execution_monitor_translation,
    ::testing::Values(
        translation_case{"c_string", [] { throw "boom"; }, "C string: boom"},
        translation_case{"null_c_string", [] { throw static_cast<char const*>(nullptr); }, "C string: "},
        translation_case{"std_string", [] { throw std::string("text"); }, "std::string: text"},
        translation_case{"std_string_with_nul", [] { throw std::string("ab\0cd", 5); }, "std::string: ab"},
        translation_case{"bad_alloc", [] { throw std::bad_alloc(); },
                         std::string("std::bad_alloc: ") + std::bad_alloc().what()},
        translation_case{"bad_cast", [] { throw std::bad_cast(); },
                         std::string("std::bad_cast: ") + std::bad_cast().what()},
        translation_case{"bad_typeid", [] { throw std::bad_typeid(); },
                         std::string("std::bad_typeid: ") + std::bad_typeid().what()},
        translation_case{"bad_exception", [] { throw std::bad_exception(); },
                         std::string("std::bad_exception: ") + std::bad_exception().what()},
        translation_case{"domain_error", [] { throw std::domain_error("d"); }, "std::domain_error: d"},
        translation_case{"invalid_argument", [] { throw std::invalid_argument("i"); }, "std::invalid_argument: i"},
        translation_case{"length_error", [] { throw std::length_error("l"); }, "std::length_error: l"},
        translation_case{"out_of_range", [] { throw std::out_of_range("o"); }, "std::out_of_range: o"},
        translation_case{"range_error", [] { throw std::range_error("r"); }, "std::range_error: r"},
        translation_case{"overflow_error", [] { throw std::overflow_error("ov"); }, "std::overflow_error: ov"},
        translation_case{"underflow_error", [] { throw std::underflow_error("u"); }, "std::underflow_error: u"},
        translation_case{"logic_error", [] { throw std::logic_error("lg"); }, "std::logic_error: lg"},
        translation_case{"runtime_error", [] { throw std::runtime_error("rt"); }, "std::runtime_error: rt"},
        translation_case{"exception", [] { throw std::exception(); },
                         std::string("std::exception: ") + std::exception().what()},
        translation_case{"derived_runtime_error", [] { throw my_runtime_error(); },
                         "std::runtime_error: derived runtime"},
        translation_case{"derived_out_of_range", [] { throw my_out_of_range(); }, "std::out_of_range: derived range"},
        translation_case{"derived_exception", [] { throw my_exception(); }, "std::exception: derived exception"},
        translation_case{"null_what", [] { throw silent_exception(); }, "std::exception: "},
        translation_case{"int", [] { throw 3; }, "unknown type"},
        translation_case{"unrelated_class", [] { throw unrelated(); }, "unknown type"},
        translation_case{"long_text", [] { throw std::runtime_error(std::string(600, 'x')); },
                         "std::runtime_error: " + std::string(511 - 20, 'x')}),
    [](::testing::TestParamInfo<translation_case> const& param_info) { return std::string(param_info.param.name); });

TEST(execution_monitor_message, is_cut_to_511_characters_and_reuses_one_buffer)
{
    std::string const long_text(600, 'y');
    // Throws a pointer into long_text, which lives outside the callback and so is still valid when
    // the monitor reads it.
    failure const cut = failure_of([&long_text]() -> int { throw long_text.c_str(); });
    // "C string: " has 10 characters, which leaves 501 of the 600 y.
    EXPECT_EQ("C string: " + std::string(511 - 10, 'y'), cut.message);

    // The longest text that fits: 10 + 501 is exactly 511, so nothing may be cut.
    std::string const fits(511 - 10, 'z');
    failure const whole = failure_of([&fits]() -> int { throw fits.c_str(); });
    EXPECT_EQ("C string: " + fits, whole.message);

    execution_monitor monitor;
    const_string first;
    try {
        monitor.execute([]() -> int { throw std::runtime_error("first"); }, true, 0);
    } catch (execution_exception const& ex) {
        first = ex.what();
    }
    try {
        monitor.execute([]() -> int { throw 1; }, true, 0);
    } catch (execution_exception const& ex) {
        // The second message starts at the address of the first, so whoever keeps a message beyond
        // the next failure has to copy it.
        EXPECT_EQ(first.begin(), ex.what().begin());
    }
    // Read up to the null byte, because first still has the length of the earlier, longer message
    // while the buffer now holds the shorter one.
    EXPECT_EQ("unknown type", std::string(first.begin()));
}

// Signals and time limits

struct signal_case {
    char const* name;
    // A plain function pointer: the callbacks of these rows need no state.
    int (*callback)();
    int code;
    char const* message;
};

void PrintTo(signal_case const& c, std::ostream* os) { *os << c.name; }

// Combines the fixture with the parameter, so the known actions are in place before each row runs.
class execution_monitor_signal : public execution_monitor_test, public ::testing::WithParamInterface<signal_case> {};

TEST_P(execution_monitor_signal, gives_its_code_and_message_and_restores_every_disposition)
{
    signal_case const& c = GetParam();
    // Taken after SetUp, so it holds the fixture's handler and alternate stack, not the defaults.
    process_state const before = current_state();
    failure const f = failure_of(c.callback, true, 0);
    EXPECT_EQ(c.code, f.code);
    EXPECT_EQ(c.message, f.message);
    expect_same_state(before, current_state());
}

// The first row makes a real fault and the others raise or abort, so both origins of a signal are
// covered. SIGSEGV and SIGBUS share code 225 and one text; the remaining signals share code 210
// but are told apart by their texts.
INSTANTIATE_TEST_SUITE_P(
    every_signal, execution_monitor_signal,
    ::testing::Values(signal_case{"null_pointer_write", &write_through_null, 225, "signal: memory access violation"},
                      signal_case{"sigsegv", &raise_signal<SIGSEGV>, 225, "signal: memory access violation"},
                      signal_case{"sigbus", &raise_signal<SIGBUS>, 225, "signal: memory access violation"},
                      signal_case{"abort", &call_abort, 210, "signal: SIGABRT (application abort requested)"},
                      signal_case{"sigfpe", &raise_signal<SIGFPE>, 210, "signal: SIGFPE (arithmetic exception)"},
                      signal_case{"sigtrap", &raise_signal<SIGTRAP>, 210,
                                  "signal: SIGTRAP (perhaps integer divide by zero)"}),
    [](::testing::TestParamInfo<signal_case> const& param_info) { return std::string(param_info.param.name); });

TEST_F(execution_monitor_test, stack_overflow_is_a_memory_access_violation)
{
    // The overflow caps the stack limit; it is put back afterwards.
    rlimit saved;
    getrlimit(RLIMIT_STACK, &saved);

    process_state const before = current_state();
    // Runs twice because the first round could leave SIGSEGV blocked; the kernel would then end
    // the process at the second fault instead of calling the handler. The handler needs the
    // alternate stack, as the normal one is used up.
    for (int round = 0; round < 2; ++round) {
        failure const f = failure_of(&overflow_stack, true, 0);
        EXPECT_EQ(225, f.code) << "round " << round;
        EXPECT_EQ("signal: memory access violation", f.message) << "round " << round;
    }
    expect_same_state(before, current_state());

    execution_monitor monitor;
    // After two overflows the normal stack must again be fit for an ordinary call.
    EXPECT_EQ(3, monitor.execute([] { return 3; }, true, 0));
    setrlimit(RLIMIT_STACK, &saved);
}

TEST_F(execution_monitor_test, time_limit_stops_an_endless_callback)
{
    process_state const before = current_state();
    // System errors are not caught here, so the time limit has to install its alarm action on its
    // own.
    failure const f = failure_of(&forever, false, 1);
    EXPECT_EQ(215, f.code);
    EXPECT_EQ("signal: SIGALRM (timeout while executing function)", f.message);
    expect_same_state(before, current_state());
    // alarm(0) returns the seconds left on a pending alarm, so 0 confirms by a second route that
    // none remains.
    EXPECT_EQ(0u, alarm(0));
}

// One way for execute to end. What it returns or throws is not checked, just the state it leaves.
struct way_out_case {
    char const* name;
    int (*callback)();
    bool catch_system_errors;
    int timeout;
};

void PrintTo(way_out_case const& c, std::ostream* os) { *os << c.name; }

class execution_monitor_way_out : public execution_monitor_test, public ::testing::WithParamInterface<way_out_case> {};

TEST_P(execution_monitor_way_out, leaves_every_disposition_as_it_was)
{
    way_out_case const& c = GetParam();
    process_state const before = current_state();
    execution_monitor monitor;
    try {
        // The result is dropped and the exception swallowed on purpose; other tests check both.
        monitor.execute(c.callback, c.catch_system_errors, c.timeout);
    } catch (execution_exception const&) {
    }
    expect_same_state(before, current_state());
}

// Rows with a limit of 5 end long before it, so an alarm that was not cancelled would still be
// pending at the comparison. The last row lets its limit of one second run out.
INSTANTIATE_TEST_SUITE_P(
    every_way_out, execution_monitor_way_out,
    ::testing::Values(way_out_case{"return", [] { return 1; }, true, 5},
                      way_out_case{"return_without_catching", [] { return 1; }, false, 0},
                      way_out_case{"translated_exception", []() -> int { throw std::runtime_error("x"); }, true, 5},
                      way_out_case{"execution_aborted", []() -> int { throw quort::execution_aborted(); }, true, 5},
                      way_out_case{"execution_exception",
                                   []() -> int { throw execution_exception(execution_exception::ec_error, "x"); }, true,
                                   5},
                      way_out_case{"caught_signal", &write_through_null, true, 5},
                      way_out_case{"time_limit", &forever, true, 1}),
    [](::testing::TestParamInfo<way_out_case> const& param_info) { return std::string(param_info.param.name); });

// What is in force while the callback runs, for each choice of settings.
struct settings_case {
    char const* name;
    bool catch_system_errors;
    int timeout;
    // This and the next field are what the settings should cause: whether the five fatal actions
    // and the alternate stack change, and whether the alarm's action and timer do.
    bool fatal_actions_changed;
    bool alarm_changed;
};

void PrintTo(settings_case const& c, std::ostream* os) { *os << c.name; }

class execution_monitor_settings : public execution_monitor_test,
                                   public ::testing::WithParamInterface<settings_case> {};

TEST_P(execution_monitor_settings, change_only_what_they_ask_for)
{
    settings_case const& c = GetParam();
    process_state const before = current_state();
    process_state inside;
    execution_monitor monitor;
    monitor.execute(
        [&inside] {
            // The snapshot has to be taken inside the callback, since the monitor puts everything
            // back before execute returns.
            inside = current_state();
            return 0;
        },
        c.catch_system_errors, c.timeout);
    // Stops before index 5, because the alarm depends on the time limit and not on the catching of
    // system errors.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(!c.fatal_actions_changed, same_action(before.actions[i], inside.actions[i]))
            << strsignal(monitored_signals[i]);
    // The alternate stack goes with the fatal actions: it is replaced exactly when they are.
    EXPECT_EQ(!c.fatal_actions_changed, before.alternate_stack.ss_sp == inside.alternate_stack.ss_sp);
    EXPECT_EQ(!c.alarm_changed, same_action(before.actions[5], inside.actions[5]));
    EXPECT_EQ(c.alarm_changed, alarm_pending(inside));
}

// A limit of -3 behaves like 0 and touches nothing. Both settings are tried alone and together, so
// that neither can bring in the actions of the other unnoticed.
INSTANTIATE_TEST_SUITE_P(every_setting, execution_monitor_settings,
                         ::testing::Values(settings_case{"nothing", false, 0, false, false},
                                           settings_case{"negative_timeout", false, -3, false, false},
                                           settings_case{"system_errors_only", true, 0, true, false},
                                           settings_case{"timeout_only", false, 2, false, true},
                                           settings_case{"both", true, 2, true, true}),
                         [](::testing::TestParamInfo<settings_case> const& param_info) {
                             return std::string(param_info.param.name);
                         });

// _exit may be called from a signal handler, unlike exit. The status 42 tells this handler apart
// from a normal end with 0 and from a death by signal.
void exit_42(int) { _exit(42); }

TEST(execution_monitor_death, sigsegv_is_not_intercepted_without_catching_system_errors)
{
    // The handler is set inside the statement, so it exists just in the child. The monitor leaves
    // SIGSEGV alone, and the fault therefore reaches exit_42.
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, &exit_42);
            execution_monitor monitor;
            monitor.execute(&write_through_null, false, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

// Nested monitors

TEST_F(execution_monitor_test, inner_monitor_reports_its_signal_and_outer_actions_stay)
{
    // No expected code is 0, so an inner call that never ran would be noticed below.
    failure inner{0, ""};
    bool outer_actions_kept = false;
    failure const outer = failure_of(
        [&] {
            // Taken within the outer call, so it holds the actions of the outer monitor, which the
            // inner one has to put back.
            process_state const in_outer = current_state();
            inner = failure_of(&raise_signal<SIGFPE>, true, 0);
            process_state const after_inner = current_state();
            outer_actions_kept = in_outer.alternate_stack.ss_sp == after_inner.alternate_stack.ss_sp;
            for (int i = 0; i < 6; ++i)
                outer_actions_kept = outer_actions_kept && same_action(in_outer.actions[i], after_inner.actions[i]);
            // The outer monitor must still catch a fault of its own after the inner one has
            // finished, here with 225 after the inner 210.
            return write_through_null();
        },
        true, 0);
    EXPECT_EQ(210, inner.code);
    EXPECT_EQ("signal: SIGFPE (arithmetic exception)", inner.message);
    EXPECT_TRUE(outer_actions_kept);
    EXPECT_EQ(225, outer.code);
    EXPECT_EQ("signal: memory access violation", outer.message);
}

TEST_F(execution_monitor_test, signal_caught_by_outer_action_is_reported_by_innermost_monitor)
{
    execution_monitor outer;
    int const result = outer.execute(
        [] {
            // The inner monitor installs nothing, so the signal arrives at the action of the outer
            // one; the failure still has to end the inner call only.
            failure const inner = failure_of(&raise_signal<SIGABRT>, false, 0);
            EXPECT_EQ(210, inner.code);
            EXPECT_EQ("signal: SIGABRT (application abort requested)", inner.message);
            return 7;
        },
        true, 0);
    // The outer callback went on after the inner failure and returned normally.
    EXPECT_EQ(7, result);
}

// Seconds left on the real-time timer of the process, with fractions; a timer that is not running
// gives 0.
double remaining_alarm()
{
    itimerval timer;
    getitimer(ITIMER_REAL, &timer);
    return static_cast<double>(timer.it_value.tv_sec) + static_cast<double>(timer.it_value.tv_usec) / 1e6;
}

// The process has a single real-time timer, so the inner limit takes it over and the outer limit
// has to be armed again afterwards.
TEST_F(execution_monitor_test, inner_time_limit_keeps_the_outer_one)
{
    process_state const before = current_state();
    failure inner{0, ""};
    double outer_left = 0;
    execution_monitor outer;
    outer.execute(
        [&] {
            inner = failure_of(&forever, true, 1);
            outer_left = remaining_alarm();
            return 0;
        },
        true, 30);
    EXPECT_EQ(215, inner.code);
    // About 29 seconds should be left, but only the bounds are checked, so a slow machine does not
    // fail the test. A value of 0 would mean that the outer limit was lost.
    EXPECT_GT(outer_left, 0.0);
    EXPECT_LE(outer_left, 30.0);
    expect_same_state(before, current_state());
}

// The outer call has one second and the inner one asks for 30: the timer must keep the earlier
// deadline, or the inner call could outlast the outer limit.
TEST_F(execution_monitor_test, earlier_outer_deadline_bounds_the_inner_call)
{
    double inner_left = 0;
    execution_monitor outer;
    outer.execute(
        [&] {
            execution_monitor inner;
            return inner.execute(
                [&] {
                    inner_left = remaining_alarm();
                    return 0;
                },
                true, 30);
        },
        true, 1);
    // Above 0 shows that a timer is running, and at most 1 that it is not the inner limit of 30.
    EXPECT_GT(inner_left, 0.0);
    EXPECT_LE(inner_left, 1.0);
}

} // namespace

// Actions standing for a whole run

TEST_F(execution_monitor_test, standing_actions_serve_every_monitored_call_and_are_put_back)
{
    process_state const before = current_state();
    {
        // Its lifetime is the inner block: the actions are installed here and the earlier ones
        // come back at the closing brace, before the last comparison.
        quort::detail::standing_signal_actions const standing;
        process_state const standing_state = current_state();
        // Starts as the state without standing actions, so the comparisons below would fail if the
        // callback never filled it.
        process_state in_call = before;
        failure const caught = failure_of(
            [&] {
                in_call = current_state();
                return write_through_null();
            },
            true, 0);
        EXPECT_EQ(225, caught.code);
        process_state const after_call = current_state();
        // The fatal signals' actions; the alarm's is the monitored call's own.
        for (int i = 0; i < 5; ++i) {
            // The same actions must be found before, during and after the call: a monitored call
            // under standing actions neither replaces nor removes them.
            EXPECT_TRUE(same_action(standing_state.actions[i], in_call.actions[i])) << strsignal(monitored_signals[i]);
            EXPECT_TRUE(same_action(standing_state.actions[i], after_call.actions[i]))
                << strsignal(monitored_signals[i]);
        }
        EXPECT_EQ(standing_state.alternate_stack.ss_sp, after_call.alternate_stack.ss_sp);
    }
    expect_same_state(before, current_state());
}

// The order inside the statement matters: exit_42 has to be set first to be the previous action
// that the standing ones pass the signal on to when no monitored call is active.
TEST(execution_monitor_death, a_fatal_signal_outside_monitored_calls_reaches_the_previous_action)
{
    EXPECT_EXIT(
        {
            std::signal(SIGABRT, &exit_42);
            quort::detail::standing_signal_actions const standing;
            std::raise(SIGABRT);
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

// Here the previous action is the default, so the process must die by SIGSEGV itself. A handler
// that turned the fault into an exit code would not satisfy KilledBySignal.
TEST(execution_monitor_death, a_fault_outside_monitored_calls_ends_the_process_by_its_signal)
{
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, SIG_DFL);
            quort::detail::standing_signal_actions const standing;
            write_through_null();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

// Standing actions are in force and a call is active, yet this call asked for no catching, so the
// fault goes to the previous action and must not be reported as a failure of the call.
TEST(execution_monitor_death, a_monitored_call_that_catches_no_system_errors_catches_none_under_standing_actions)
{
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, &exit_42);
            quort::detail::standing_signal_actions const standing;
            execution_monitor monitor;
            monitor.execute(&write_through_null, false, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}
