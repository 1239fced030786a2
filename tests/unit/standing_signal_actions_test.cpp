/*
 * Checks the signal actions that standing_signal_actions keeps installed for as long as the object
 * lives. Monitored calls made meanwhile use those actions and leave them in place, and the
 * destructor puts back what was there before. Faults outside a monitored call, or in one that
 * catches no system errors, have to reach the earlier action; these end the process, so they run
 * as death tests.
 */
#include <quort/test/execution_monitor.hpp>

#include "../support/monitor_fixture.hpp"
#include "../support/signal_state.hpp"
#include "monitor/signal_handler.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

using quort::execution_monitor;
using quort_tests::monitored_signals;
using quort_tests::same_action;
using namespace quort_tests::monitored;

TEST_F(execution_monitor_test, standing_actions_serve_every_monitored_call_and_are_put_back)
{
    process_state const before = current_state();
    {
        quort::detail::standing_signal_actions const standing;
        process_state const standing_state = current_state();
        process_state in_call = before;
        failure const caught = failure_of(
            [&] {
                // Read inside the monitored call and before the fault, so it shows the actions in
                // force while the monitor is at work.
                in_call = current_state();
                return write_through_null();
            },
            true, 0);
        EXPECT_EQ(225, caught.code);
        process_state const after_call = current_state();
        // The fatal signals' actions; the alarm's is the monitored call's own.
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(same_action(standing_state.actions[i], in_call.actions[i])) << strsignal(monitored_signals[i]);
            EXPECT_TRUE(same_action(standing_state.actions[i], after_call.actions[i]))
                << strsignal(monitored_signals[i]);
        }
        EXPECT_EQ(standing_state.alternate_stack.ss_sp, after_call.alternate_stack.ss_sp);
    }
    // The object's scope has ended, so its destructor has run by now.
    expect_same_state(before, current_state());
}

TEST(execution_monitor_death, a_fatal_signal_outside_monitored_calls_reaches_the_previous_action)
{
    // exit_42 is installed first and so is the action to fall back on. Status 42 shows that it
    // ran; status 0 would mean that raise had returned.
    EXPECT_EXIT(
        {
            std::signal(SIGABRT, &exit_42);
            quort::detail::standing_signal_actions const standing;
            std::raise(SIGABRT);
            std::exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

TEST(execution_monitor_death, a_fault_outside_monitored_calls_ends_the_process_by_its_signal)
{
    // With the default as the earlier action, the process must die of the signal itself and not
    // exit with a code.
    EXPECT_EXIT(
        {
            std::signal(SIGSEGV, SIG_DFL);
            quort::detail::standing_signal_actions const standing;
            write_through_null();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

TEST(execution_monitor_death, a_monitored_call_that_catches_no_system_errors_catches_none_under_standing_actions)
{
    // The false argument turns off the catching of system errors, so a fault inside execute goes
    // to exit_42 just as one outside it would.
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
