#include "monitor/signal_handler.hpp"

#include "foundation/signal_name.hpp"
#include "monitor/crash_stack.hpp"
#include "monitor/library_reporting.hpp"
#include "monitor/signal_end.hpp"

#include <quort/test/exit_codes.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__linux__) && (defined(__x86_64__) || defined(__aarch64__))
// Set by the linker: where the program's own code begins and ends.
extern "C" char const __executable_start[];
extern "C" char const etext[];
#define QUORT_KNOWS_INTERRUPTED_CODE 1
#endif

namespace quort {
namespace detail {

std::atomic<signal_handler*> signal_handler::s_active_handler{nullptr};
std::atomic<bool> signal_handler::s_handling{false};
standing_signal_actions* standing_signal_actions::s_current = nullptr;

namespace {

// The program's own code, taken outside any handler; empty where the
// interrupted code cannot be told.
std::uintptr_t s_own_code_begin = 0;
std::uintptr_t s_own_code_end = 0;

void find_own_code()
{
#ifdef QUORT_KNOWS_INTERRUPTED_CODE
    s_own_code_begin = reinterpret_cast<std::uintptr_t>(__executable_start);
    s_own_code_end = reinterpret_cast<std::uintptr_t>(etext);
#endif
}

// The instruction a signal interrupted; 0 where it cannot be told.
std::uintptr_t interrupted_instruction(void* context)
{
#ifdef QUORT_KNOWS_INTERRUPTED_CODE
    if (!context)
        return 0;
    mcontext_t const& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(machine.gregs[REG_RIP]);
#else
    return static_cast<std::uintptr_t>(machine.pc);
#endif
#else
    static_cast<void>(context);
    return 0;
#endif
}

// The stack pointer at the interrupted instruction; 0 where it cannot be told.
std::uintptr_t interrupted_stack_pointer(void* context)
{
#ifdef QUORT_KNOWS_INTERRUPTED_CODE
    if (!context)
        return 0;
    mcontext_t const& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(machine.gregs[REG_RSP]);
#else
    return static_cast<std::uintptr_t>(machine.sp);
#endif
#else
    static_cast<void>(context);
    return 0;
#endif
}

// A time-out may leave the case by a jump only from the program's own code,
// and not from the library's reporting there: everywhere else (the C and
// C++ libraries, the allocator among them) a lock may be held or a
// structure half changed.
bool at_safe_point(void* context)
{
    if (take_declared_safe_point() && !in_library_reporting())
        return true;
    if (in_library_reporting())
        return false;
    std::uintptr_t const pc = interrupted_instruction(context);
    return pc != 0 && pc >= s_own_code_begin && pc < s_own_code_end;
}

char const* description_of(int sig)
{
    switch (sig) {
        case SIGTRAP: return "perhaps integer divide by zero";
        case SIGABRT: return "application abort requested";
        case SIGFPE: return "arithmetic exception";
        case SIGSEGV:
        case SIGBUS: return "memory access violation";
        case SIGALRM: return "timeout while executing function";
        default: return "unrecognized signal";
    }
}

} // namespace

stack_t const& alternate_signal_stack()
{
    static stack_t const stack = [] {
        std::size_t const size = std::max<std::size_t>(64 * 1024, static_cast<std::size_t>(SIGSTKSZ));
        stack_t s;
        s.ss_sp = new char[size];
        s.ss_size = size;
        s.ss_flags = 0;
        return s;
    }();
    return stack;
}

unix_signal_exception signal_failure(int sig)
{
    switch (sig) {
        case SIGTRAP: return {execution_exception::ec_system_error, "signal: SIGTRAP (perhaps integer divide by zero)"};
        case SIGABRT: return {execution_exception::ec_system_error, "signal: SIGABRT (application abort requested)"};
        case SIGFPE: return {execution_exception::ec_system_error, "signal: SIGFPE (arithmetic exception)"};
        case SIGSEGV:
        case SIGBUS: return {execution_exception::ec_system_fatal_error, "signal: memory access violation"};
        case SIGALRM: return {execution_exception::ec_timeout, "signal: SIGALRM (timeout while executing function)"};
        default: return {execution_exception::ec_system_error, "signal: unrecognized signal"};
    }
}

standing_signal_actions::standing_signal_actions() : m_stack_installed(false), m_in_place(true), m_outer(s_current)
{
    stack_t const& stack = alternate_signal_stack();
    struct sigaction action;
    signal_handler::prepare_action(action, true);
    m_stack_installed = sigaltstack(&stack, &m_prev_stack) == 0;
    for (std::size_t i = 0; i < fatal_signal_count; ++i)
        sigaction(fatal_signals[i], &action, &m_prev_actions[i]);
    s_current = this;
}

standing_signal_actions::~standing_signal_actions()
{
    s_current = m_outer;
    for (std::size_t i = 0; i < fatal_signal_count; ++i)
        sigaction(fatal_signals[i], &m_prev_actions[i], nullptr);
    if (m_stack_installed)
        sigaltstack(&m_prev_stack, nullptr);
}

void standing_signal_actions::give_up(int sig)
{
    if (!s_current) {
        // Not yet or no longer standing: the default action ends the process.
        signal(sig, SIG_DFL);
        return;
    }
    for (standing_signal_actions* standing = s_current; standing; standing = standing->m_outer) {
        standing->m_in_place = false;
        for (std::size_t i = 0; i < fatal_signal_count; ++i)
            if (fatal_signals[i] == sig) {
                sigaction(sig, &standing->m_prev_actions[i], nullptr);
                break;
            }
        // The outermost one holds the action from before any of them.
        if (!standing->m_outer)
            break;
    }
}

void signal_handler::prepare_action(struct sigaction& action, bool on_alternate_stack)
{
    action.sa_sigaction = &jump_to_active_handler;
    action.sa_flags = SA_SIGINFO | (on_alternate_stack ? SA_ONSTACK : 0);
    sigemptyset(&action.sa_mask);
}

signal_handler::signal_handler(bool catch_system_errors, int timeout, bool write_crash_stack, void const* call_site)
    : m_call_site(call_site),
      m_prev_handler(s_active_handler),
      m_catch_fatal_signals(catch_system_errors),
      m_timeout_armed(timeout > 0),
      m_write_crash_stack(write_crash_stack),
      m_installed_fatal_actions(catch_system_errors && !standing_signal_actions::in_place()),
      m_stack_installed(false),
      m_prev_alarm(0),
      m_alarm_set(0),
      m_owner(pthread_self())
{
    // May allocate, so before anything is changed.
    stack_t const* const stack = m_installed_fatal_actions ? &alternate_signal_stack() : nullptr;
    if (m_catch_fatal_signals && m_write_crash_stack)
        prepare_crash_stack();
    if (m_timeout_armed)
        find_own_code();

    s_active_handler.store(this);

    if (m_installed_fatal_actions || m_timeout_armed)
        prepare_action(m_action, m_catch_fatal_signals);

    if (m_installed_fatal_actions) {
        // Refused while running on an alternate stack already; that one then serves.
        m_stack_installed = sigaltstack(stack, &m_prev_stack) == 0;
        for (std::size_t i = 0; i < fatal_signal_count; ++i)
            sigaction(fatal_signals[i], &m_action, &m_prev_fatal_actions[i]);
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

    if (m_installed_fatal_actions) {
        for (std::size_t i = 0; i < fatal_signal_count; ++i)
            sigaction(fatal_signals[i], &m_prev_fatal_actions[i], nullptr);
        if (m_stack_installed)
            sigaltstack(&m_prev_stack, nullptr);
    }

    s_active_handler.store(m_prev_handler);
}

bool signal_handler::fatal_signals_caught()
{
    for (signal_handler const* h = s_active_handler.load(); h; h = h->m_prev_handler)
        if (h->m_catch_fatal_signals)
            return true;
    return false;
}

void signal_handler::jump_to_active_handler(int sig, siginfo_t* info, void* context)
{
    bool const alarm = sig == SIGALRM;
    // A standing action met a fatal signal that no monitored call catches:
    // the previous action takes it, once this routine returns.
    if (!alarm && !fatal_signals_caught()) {
        standing_signal_actions::give_up(sig);
        raise(sig);
        return;
    }
    signal_handler* const active = s_active_handler.load();
    // Only an alarm can come once the last handler is gone: it has no case
    // left to stop.
    if (!active)
        return;
    unix_signal_exception const failure = signal_failure(sig);

    if (!pthread_equal(pthread_self(), active->m_owner)) {
        // The alarm went to whichever thread the process-wide signal chose.
        if (alarm) {
            pthread_kill(active->m_owner, SIGALRM);
            return;
        }
        message_buffer message;
        char const* const name = unit_test::ut_detail::signal_name(sig);
        message << "signal: " << (name ? name : "unrecognized signal") << " in a thread other than the test case's ("
                << description_of(sig) << ")";
        end_run_from_signal({sig, message.text(), failure.code, false, active->m_write_crash_stack}, 0);
    }

    // A time-out ends the run with the code of a failed one.
    int const exit_code = alarm ? exit_execution_failure : 0;
    if (s_handling.load() || run_ending_from_signal() || in_library_reporting() || (alarm && !at_safe_point(context)))
        end_run_from_signal({sig, failure.message, failure.code, false, false}, exit_code);

    s_handling.store(true);
    if (!alarm && active->m_write_crash_stack) {
        if (sig == SIGSEGV && info)
            settle_exhausted_stack(info->si_addr, reinterpret_cast<void const*>(interrupted_stack_pointer(context)));
        take_crash_frames(sig, reinterpret_cast<void const*>(interrupted_instruction(context)), active->m_call_site);
    }
    siglongjmp(active->m_jump_buffer, sig);
}

} // namespace detail
} // namespace quort
