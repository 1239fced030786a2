#ifndef QUORT_TESTS_SUPPORT_MONITOR_FIXTURE_HPP
#define QUORT_TESTS_SUPPORT_MONITOR_FIXTURE_HPP

#include "deliberate_faults.hpp"
#include "signal_state.hpp"

#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/execution_monitor.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

#include <signal.h>
#include <unistd.h>

// What the tests of the execution monitor share: the failure a monitored call
// ends in, the process state it must put back, callbacks that fault, and a
// fixture that gives every signal a prior action of its own. In a namespace of
// their own, since the callbacks return int where the faults they wrap do not.
namespace quort_tests::monitored {

struct failure {
    int code;
    std::string message;
};

inline std::string text_of(quort::unit_test::const_string s) { return std::string(s.begin(), s.size()); }

inline failure failure_of(quort::unit_test::callback0<int> const& f, bool catch_system_errors = true, int timeout = 0)
{
    quort::execution_monitor monitor;
    try {
        int const result = monitor.execute(f, catch_system_errors, timeout);
        ADD_FAILURE() << "execute returned " << result << " instead of failing";
    } catch (quort::execution_exception const& ex) {
        return {ex.code(), text_of(ex.what())};
    }
    return {-1, ""};
}

using process_state = signal_state;

inline process_state current_state() { return current_signal_state(); }

inline void expect_same_state(process_state const& before, process_state const& after)
{
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(same_action(before.actions[i], after.actions[i]))
            << "action of " << strsignal(monitored_signals[i]);
    EXPECT_EQ(before.alternate_stack.ss_sp, after.alternate_stack.ss_sp);
    EXPECT_EQ(before.alternate_stack.ss_size, after.alternate_stack.ss_size);
    EXPECT_EQ(before.alternate_stack.ss_flags, after.alternate_stack.ss_flags);
    EXPECT_TRUE(same_set(before.mask, after.mask)) << "signal mask";
    EXPECT_FALSE(alarm_pending(after)) << "alarm left pending";
}

inline int forever()
{
    spin_forever();
    return 0;
}

inline int write_through_null()
{
    quort_tests::write_through_null();
    return 0;
}

template <int Sig>
int raise_signal()
{
    std::raise(Sig);
    return 0;
}

// For the death tests: an action that tells by the exit code that it ran.
inline void exit_42(int) { _exit(42); }

// Distinct prior dispositions, so that a reset to the defaults would not pass
// for a restore.
alignas(16) inline char s_own_alternate_stack[64 * 1024];

inline void prior_handler(int) {}

class execution_monitor_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = current_state();
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = &prior_handler;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGUSR1);
        for (int sig : monitored_signals)
            sigaction(sig, &action, nullptr);
        stack_t own;
        own.ss_sp = s_own_alternate_stack;
        own.ss_size = sizeof s_own_alternate_stack;
        own.ss_flags = 0;
        sigaltstack(&own, nullptr);
    }

    void TearDown() override
    {
        for (int i = 0; i < 6; ++i)
            sigaction(monitored_signals[i], &m_saved.actions[i], nullptr);
        sigaltstack(&m_saved.alternate_stack, nullptr);
    }

private:
    process_state m_saved;
};

} // namespace quort_tests::monitored

#endif
