#ifndef QUORT_TEST_SRC_MONITOR_SIGNAL_HANDLER_HPP
#define QUORT_TEST_SRC_MONITOR_SIGNAL_HANDLER_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/execution_monitor.hpp>

#include "monitor/signal_end.hpp"

#include <atomic>
#include <cstddef>

#include <pthread.h>
#include <setjmp.h>
#include <signal.h>

namespace quort {
namespace detail {

// The failure a caught signal stands for, as execute throws it.
struct unix_signal_exception {
    execution_exception::error_code code;
    unit_test::const_string message;
};

// The failure that a caught signal stands for.
unix_signal_exception signal_failure(int sig);

// The signals caught as system errors.
constexpr int fatal_signals[] = {SIGFPE, SIGTRAP, SIGSEGV, SIGBUS, SIGABRT};
constexpr std::size_t fatal_signal_count = sizeof(fatal_signals) / sizeof(fatal_signals[0]);

// A stack overflow raises SIGSEGV with no room left for an action on the
// stack that overflowed, so the actions for fatal signals run on this one.
// Allocated on first use, which must be outside any handler, and kept for
// the life of the process: a monitored callback may end the process while
// its handler is still live.
stack_t const& alternate_signal_stack();

// Scoped, for a whole run of test cases: installs the actions for the fatal
// signals and the alternate stack once, so that the monitored call of each
// test case need not, and puts back what it changed when destroyed. A fatal
// signal that arrives while no monitored call catches it puts the previous
// action back and is raised again, so that it ends the process, or reaches
// the previous action, as it would without these. The signals that ask the
// program to stop are taken as well, for as long.
class standing_signal_actions {
public:
    standing_signal_actions();
    ~standing_signal_actions();

    standing_signal_actions(standing_signal_actions const&) = delete;
    standing_signal_actions& operator=(standing_signal_actions const&) = delete;

    // True while every action is the one installed here.
    static bool in_place() { return s_current && s_current->m_in_place; }
    // Puts back the previous action of sig; signal-safe.
    static void give_up(int sig);

private:
    struct sigaction m_prev_actions[fatal_signal_count];
    stack_t m_prev_stack;
    bool m_stack_installed;
    bool m_in_place;
    standing_signal_actions* m_outer;
    stop_signal_actions m_stop;

    static standing_signal_actions* s_current;
};

// Scoped: installs the actions and the alarm, and puts back everything it
// changed when destroyed. Live handlers form a stack through m_prev_handler;
// a caught signal always jumps to the innermost one, and only on the thread
// that made it. What no jump can leave safely ends the run through
// end_run_from_signal instead: a fatal signal on another thread, a fault
// while one is being handled or while the thread is inside the library's
// reporting, and a time-out anywhere but in the program's own code (the C
// library, the allocator and every other shared library may hold locks or
// half-made state). Under standing actions the fatal signals' actions are
// left as they are.
class signal_handler {
public:
    // write_crash_stack: a caught fatal signal first takes the stack of the
    // thread it hit (take_crash_frames), down to the frame that returns to
    // call_site, the monitored call's.
    signal_handler(bool catch_system_errors, int timeout, bool write_crash_stack, void const* call_site);
    ~signal_handler();

    signal_handler(signal_handler const&) = delete;
    signal_handler& operator=(signal_handler const&) = delete;

    static sigjmp_buf& jump_buffer() { return s_active_handler.load()->m_jump_buffer; }
    // Once the signal that jumped has become the failure to throw: a fatal
    // signal from then on is a new one.
    static void signal_handled() { s_handling.store(false); }

private:
    friend class standing_signal_actions;

    // The one routine of every installed action.
    static void jump_to_active_handler(int sig, siginfo_t* info, void* context);
    // True when a live handler catches the fatal signals.
    static bool fatal_signals_caught();
    static void prepare_action(struct sigaction& action, bool on_alternate_stack);

    void const* m_call_site;
    struct sigaction m_action;
    struct sigaction m_prev_fatal_actions[fatal_signal_count];
    struct sigaction m_prev_alarm_action;
    sigjmp_buf m_jump_buffer;
    signal_handler* m_prev_handler;
    bool m_catch_fatal_signals;
    bool m_timeout_armed;
    bool m_write_crash_stack;
    // This handler installed the fatal signals' actions and the stack.
    bool m_installed_fatal_actions;
    bool m_stack_installed;
    stack_t m_prev_stack;
    unsigned m_prev_alarm;
    unsigned m_alarm_set;
    pthread_t m_owner;

    // Read by handlers on any thread.
    static std::atomic<signal_handler*> s_active_handler;
    // From a jump until the failure it carries is in hand.
    static std::atomic<bool> s_handling;
};

} // namespace detail
} // namespace quort

#endif
