/*
 * Runs callbacks that raise a signal, overflow the stack, loop past a time limit or throw under
 * the execution monitor, and checks the reported failure and the signal state left behind. Tests
 * take a process_state snapshot before the monitor runs and compare it with a later one, so a
 * handler that stays installed shows up as a difference. The settings suite also takes a snapshot
 * inside the callback, to see what is in force while it runs. The last test ends its process from
 * a signal handler, so it is a death test.
 */
#include <quort/test/execution_monitor.hpp>

#include "../support/deliberate_faults.hpp"
#include "../support/monitor_fixture.hpp"
#include "../support/signal_state.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using quort::execution_exception;
using quort::execution_monitor;
using quort_tests::alarm_pending;
using quort_tests::monitored_signals;
using quort_tests::same_action;
using namespace quort_tests::monitored;

int call_abort() { std::abort(); }

// Gives the shared helper the int() shape that the monitor's callbacks have. The call must stay
// qualified: the plain name would find this function and make it call itself.
int overflow_stack()
{
    quort_tests::overflow_stack();
    return 0;
}

struct signal_case {
    char const* name;
    int (*callback)();
    int code;
    char const* message;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name where it would
// otherwise dump the struct's bytes.
void PrintTo(signal_case const& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the table row to a fixture that TEST_F tests use as well. TestWithParam
// would bring in a second ::testing::Test base.
class execution_monitor_signal : public execution_monitor_test, public ::testing::WithParamInterface<signal_case> {};

TEST_P(execution_monitor_signal, gives_its_code_and_message_and_restores_every_disposition)
{
    signal_case const& c = GetParam();
    process_state const before = current_state();
    // System errors are caught and a timeout of 0 sets no alarm, so the signal from the callback
    // is the only one at work.
    failure const f = failure_of(c.callback, true, 0);
    EXPECT_EQ(c.code, f.code);
    EXPECT_EQ(c.message, f.message);
    expect_same_state(before, current_state());
}

// Memory faults share code 225 and one message, whether a bad write causes them or the signal is
// raised directly. The other signals share 210 and differ only in the message. The row names
// become part of the test names, so they must be unique and made of letters, digits and
// underscores.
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
    // The second round shows that catching one overflow leaves the process able to catch the next,
    // which would fail if the signal stayed blocked or the handler had no stack to run on.
    for (int round = 0; round < 2; ++round) {
        failure const f = failure_of(&overflow_stack, true, 0);
        EXPECT_EQ(225, f.code) << "round " << round;
        EXPECT_EQ("signal: memory access violation", f.message) << "round " << round;
    }
    expect_same_state(before, current_state());

    // After two overflows an ordinary callback must still run to its end and hand back its own
    // value.
    execution_monitor monitor;
    EXPECT_EQ(3, monitor.execute([] { return 3; }, true, 0));
    // The checks above are EXPECTs, which record a failure and go on, so a failed one does not
    // skip this restore.
    setrlimit(RLIMIT_STACK, &saved);
}

TEST_F(execution_monitor_test, time_limit_stops_an_endless_callback)
{
    process_state const before = current_state();
    // System errors are not caught here, so the one-second limit must work without that setting.
    failure const f = failure_of(&forever, false, 1);
    EXPECT_EQ(215, f.code);
    EXPECT_EQ("signal: SIGALRM (timeout while executing function)", f.message);
    expect_same_state(before, current_state());
    // alarm(0) cancels a pending alarm and returns the seconds it had left, so 0 means that the
    // monitor left none running.
    EXPECT_EQ(0u, alarm(0));
}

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
    // Only the state afterwards matters, so a returned value and an execution_exception are both
    // dropped. An exception of another type would escape and fail the test.
    try {
        monitor.execute(c.callback, c.catch_system_errors, c.timeout);
    } catch (execution_exception const&) {
    }
    expect_same_state(before, current_state());
}

// Rows with a limit of 5 end long before it, so their alarm has to be cancelled, while the last
// row lets a limit of 1 run out. The lambdas that only throw need the written int return type,
// since a deduced one would be void and not fit the callback pointer.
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
    // Covers the first five recorded actions and the alternate signal stack, which are expected to
    // change together.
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
    // The callback writes its snapshot through the reference, so it holds what was in force during
    // the call. The state after the call could not show that, since the monitor has put things
    // back by then.
    monitor.execute(
        [&inside] {
            inside = current_state();
            return 0;
        },
        c.catch_system_errors, c.timeout);
    // Entries 0 to 4 belong to the fatal signals and entry 5 to the alarm, which is checked apart
    // below. With fatal_actions_changed false, each of the five must equal its earlier action;
    // with true, each must differ.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(!c.fatal_actions_changed, same_action(before.actions[i], inside.actions[i]))
            << strsignal(monitored_signals[i]);
    EXPECT_EQ(!c.fatal_actions_changed, before.alternate_stack.ss_sp == inside.alternate_stack.ss_sp);
    EXPECT_EQ(!c.alarm_changed, same_action(before.actions[5], inside.actions[5]));
    EXPECT_EQ(c.alarm_changed, alarm_pending(inside));
}

// A timeout of -3 must act like 0 and install no alarm. The two single-setting rows show that
// neither setting brings in the other's changes.
INSTANTIATE_TEST_SUITE_P(every_setting, execution_monitor_settings,
                         ::testing::Values(settings_case{"nothing", false, 0, false, false},
                                           settings_case{"negative_timeout", false, -3, false, false},
                                           settings_case{"system_errors_only", true, 0, true, false},
                                           settings_case{"timeout_only", false, 2, false, true},
                                           settings_case{"both", true, 2, true, true}),
                         [](::testing::TestParamInfo<settings_case> const& param_info) {
                             return std::string(param_info.param.name);
                         });

TEST(execution_monitor_death, sigsegv_is_not_intercepted_without_catching_system_errors)
{
    // The handler is set inside the statement, so it exists only in the child process. If the
    // monitor took over SIGSEGV without being asked, the handler would not run and the exit code
    // would not be 42.
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, &exit_42);
            execution_monitor monitor;
            monitor.execute(&write_through_null, false, 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

} // namespace
