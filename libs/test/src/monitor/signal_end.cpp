#include "monitor/signal_end.hpp"

#include "foundation/signal_name.hpp"
#include "monitor/crash_stack.hpp"
#include "running/check_context.hpp"

#include <atomic>
#include <cstring>

#include <signal.h>
#include <unistd.h>

namespace quort {
namespace detail {

namespace {

std::atomic<bool> s_ending{false};
bool volatile s_left_to_parent = false;
run_end_writers s_writers = {nullptr, nullptr};
// Set on the thread that ends the run; a signal that brings that thread
// back here (an abort, which unblocks its own signal) ends the process.
thread_local bool volatile t_ending = false;

constexpr int stop_signals[] = {SIGTERM, SIGINT, SIGHUP};

[[noreturn]] void take_default_action(int sig)
{
    struct sigaction action;
    action.sa_handler = SIG_DFL;
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
    raise(sig);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    // A signal whose default action does not end the process.
    _exit(128 + sig);
}

} // namespace

message_buffer& message_buffer::operator<<(char const* text)
{
    std::size_t const length = std::strlen(text);
    std::size_t const room = sizeof(m_text) - m_used;
    std::size_t const taken = length < room ? length : room;
    std::memcpy(m_text + m_used, text, taken);
    m_used += static_cast<unsigned>(taken);
    return *this;
}

// Only calls that are safe in a signal handler, from here on down: the
// log's entry, the report and the JUnit file are written through fixed
// buffers straight to their descriptors.
void end_run_from_signal(run_end const& end, int exit_code)
{
    if (s_left_to_parent) {
        if (exit_code != 0)
            _exit(exit_code);
        take_default_action(end.sig);
    }
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, nullptr);
    if (t_ending)
        take_default_action(end.sig);
    if (s_ending.exchange(true)) {
        for (;;)
            pause();
    }
    t_ending = true;

    if (end.crash_stack)
        take_crash_stack(end.sig);
    if (s_writers.fatal_entry)
        s_writers.fatal_entry(end.message);
    if (s_writers.report)
        s_writers.report();
    call_fatal_signal_hook(end);

    if (exit_code != 0)
        _exit(exit_code);
    take_default_action(end.sig);
}

bool run_ending_from_signal() { return s_ending.load(); }

void set_run_end_writers(run_end_writers writers) { s_writers = writers; }

void leave_run_ends_to_parent() { s_left_to_parent = true; }

stop_signal_actions* stop_signal_actions::s_current = nullptr;

stop_signal_actions::stop_signal_actions() : m_installed(), m_outer(s_current)
{
    struct sigaction action;
    action.sa_handler = &stop;
    action.sa_flags = 0;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) {
        sigaction(stop_signals[i], nullptr, &m_prev_actions[i]);
        m_installed[i] = m_prev_actions[i].sa_handler != SIG_IGN;
        if (m_installed[i])
            sigaction(stop_signals[i], &action, nullptr);
    }
    s_current = this;
}

stop_signal_actions::~stop_signal_actions()
{
    s_current = m_outer;
    for (int i = 0; i < 3; ++i)
        if (m_installed[i])
            sigaction(stop_signals[i], &m_prev_actions[i], nullptr);
}

void stop_signal_actions::stop(int sig)
{
    if (unit_test::ut_detail::running_test_case()) {
        message_buffer message;
        char const* const name = unit_test::ut_detail::signal_name(sig);
        message << "the test program was stopped by " << (name ? name : "a signal");
        end_run_from_signal({sig, message.text(), execution_exception::ec_system_error, true, false}, 0);
    }
    for (int i = 0; i < 3; ++i)
        if (stop_signals[i] == sig && s_current)
            sigaction(sig, &s_current->m_prev_actions[i], nullptr);
    raise(sig);
}

} // namespace detail
} // namespace quort
