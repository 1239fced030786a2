/*
 * Runs one execution monitor inside the callback of another and checks that they share the
 * process-wide signal actions, alternate stack and real-time timer correctly. The inner call must
 * report its own failure and then give back what the outer call had in force. Snapshots taken
 * inside the outer callback show this for the actions, and the timer's remaining time shows it for
 * the limits.
 */
#include <quort/test/execution_monitor.hpp>

#include "../support/monitor_fixture.hpp"
#include "../support/signal_state.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/time.h>

namespace {

using quort::execution_monitor;
using quort_tests::same_action;
using namespace quort_tests::monitored;

TEST_F(execution_monitor_test, inner_monitor_reports_its_signal_and_outer_actions_stay)
{
    failure inner{0, ""};
    bool outer_actions_kept = false;
    failure const outer = failure_of(
        [&] {
            // This snapshot holds the outer monitor's actions, not the process's original ones,
            // and those are what the inner call must put back.
            process_state const in_outer = current_state();
            inner = failure_of(&raise_signal<SIGFPE>, true, 0);
            process_state const after_inner = current_state();
            outer_actions_kept = in_outer.alternate_stack.ss_sp == after_inner.alternate_stack.ss_sp;
            for (int i = 0; i < 6; ++i)
                outer_actions_kept = outer_actions_kept && same_action(in_outer.actions[i], after_inner.actions[i]);
            // A second fault after the inner call shows that the outer monitor still catches
            // signals, beyond its actions merely looking unchanged.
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
            // The inner monitor installs no fatal actions, so the outer one's action receives
            // SIGABRT. The failure must still end only the inner call: the outer callback goes on
            // and returns 7.
            failure const inner = failure_of(&raise_signal<SIGABRT>, false, 0);
            EXPECT_EQ(210, inner.code);
            EXPECT_EQ("signal: SIGABRT (application abort requested)", inner.message);
            return 7;
        },
        true, 0);
    EXPECT_EQ(7, result);
}

// Seconds left on the real-time timer, with the microseconds as a fraction: 2 s and 500000 us give
// 2.5. It is 0 when no timer is running.
double remaining_alarm()
{
    itimerval timer;
    getitimer(ITIMER_REAL, &timer);
    return static_cast<double>(timer.it_value.tv_sec) + static_cast<double>(timer.it_value.tv_usec) / 1e6;
}

TEST_F(execution_monitor_test, inner_time_limit_keeps_the_outer_one)
{
    process_state const before = current_state();
    failure inner{0, ""};
    double outer_left = 0;
    execution_monitor outer;
    outer.execute(
        [&] {
            inner = failure_of(&forever, true, 1);
            // The inner limit has just run out, so time left here can only be the outer limit, set
            // going again.
            outer_left = remaining_alarm();
            return 0;
        },
        true, 30);
    EXPECT_EQ(215, inner.code);
    EXPECT_GT(outer_left, 0.0);
    EXPECT_LE(outer_left, 30.0);
    expect_same_state(before, current_state());
}

TEST_F(execution_monitor_test, earlier_outer_deadline_bounds_the_inner_call)
{
    double inner_left = 0;
    execution_monitor outer;
    outer.execute(
        [&] {
            execution_monitor inner;
            return inner.execute(
                [&] {
                    // The inner call asks for 30 seconds while the outer one has at most 1 left.
                    // The timer must keep the nearer deadline, or the outer limit would pass
                    // unnoticed.
                    inner_left = remaining_alarm();
                    return 0;
                },
                true, 30);
        },
        true, 1);
    EXPECT_GT(inner_left, 0.0);
    EXPECT_LE(inner_left, 1.0);
}

} // namespace
