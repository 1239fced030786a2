// The death checks. argv[1] is the level every check of the run is made at
// (warn, check or require), argv[2] the group of cases: "passing", every
// form ending as expected in more than one way; "failing", a case for each
// form and each way it can fail; "threads", checks made while another thread
// runs; "own_stream", a check whose statement calls exit while the log
// writes XML to a file of the program's own; "asan", a statement whose fault
// the address sanitizer reports.
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "../../support/deliberate_faults.hpp"
#include "../../support/case_table.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include <pthread.h>
#include <unistd.h>

using namespace quort::unit_test;
using quort_tests::case_row;

namespace {

enum class level { warn, check, require };
level s_level = level::check;

// The statements are written without macros in them, since they reach the
// check macros through this one, which expands them.
#define AT_LEVEL(FORM, S, X)                                                                                           \
    do {                                                                                                               \
        if (s_level == level::warn)                                                                                    \
            QUORT_WARN_##FORM(S, X);                                                                                   \
        else if (s_level == level::check)                                                                              \
            QUORT_CHECK_##FORM(S, X);                                                                                  \
        else                                                                                                           \
            QUORT_REQUIRE_##FORM(S, X);                                                                                \
    } while (false)

void returns() {}
void throw_int() { throw 1; }
void sleep_forever()
{
    for (;;)
        pause();
}
void raise_sigterm() { std::raise(SIGTERM); }
void kill_self() { kill(getpid(), SIGKILL); }

void abort_with_message()
{
    std::fputs("bad state: 42\n", stderr);
    std::abort();
}

// More than the 200 bytes a failure shows, with a control character.
void abort_with_long_message()
{
    std::fputs("abort: state \x01 broken\n", stderr);
    std::fputs(std::string(300, 'z').c_str(), stderr);
    std::abort();
}

// The check counts in the child alone, and logs to its standard output,
// which goes nowhere.
void fail_a_check_then_exit()
{
    QUORT_CHECK(1 == 2);
    std::exit(2);
}

void print_then_exit()
{
    std::puts("written by the statement");
    std::cout << "also written by the statement" << std::endl;
    std::exit(0);
}

void exits()
{
    AT_LEVEL(EXIT, std::exit(3), 3);
    AT_LEVEL(EXIT, _exit(0), 0);
    AT_LEVEL(EXIT, std::quick_exit(5), 5);
    AT_LEVEL(EXIT, fail_a_check_then_exit(), 2);
    AT_LEVEL(EXIT, print_then_exit(), 0);
    // Made directly: the statement shows as written, the status as its value.
    QUORT_CHECK_EXIT(std::exit(EXIT_FAILURE), EXIT_FAILURE);
}

void signals()
{
    AT_LEVEL(SIGNAL, std::abort(), SIGABRT);
    AT_LEVEL(SIGNAL, quort_tests::write_through_null(), SIGSEGV);
    AT_LEVEL(SIGNAL, kill_self(), SIGKILL);
}

// A fault in the statement meets neither the monitor nor its stack writer:
// standard error stays empty.
void deaths()
{
    AT_LEVEL(DEATH, abort_with_message(), "state: [0-9]+");
    AT_LEVEL(DEATH, std::exit(1), "");
    AT_LEVEL(DEATH, quort_tests::write_through_null(), "^$");
}

void exit_returned() { AT_LEVEL(EXIT, returns(), 3); }
void exit_other_code() { AT_LEVEL(EXIT, std::exit(4), 3); }
void exit_signal() { AT_LEVEL(EXIT, std::abort(), 3); }
void exit_time_limit() { AT_LEVEL(EXIT, sleep_forever(), 3); }
void signal_thrown() { AT_LEVEL(SIGNAL, throw_int(), SIGABRT); }
void signal_exit() { AT_LEVEL(SIGNAL, _exit(0), SIGSEGV); }
void signal_other() { AT_LEVEL(SIGNAL, raise_sigterm(), SIGABRT); }
void signal_time_limit() { AT_LEVEL(SIGNAL, sleep_forever(), SIGKILL); }
void death_returned() { AT_LEVEL(DEATH, returns(), ""); }
void death_exit_zero() { AT_LEVEL(DEATH, std::exit(0), ""); }
void death_unmatched() { AT_LEVEL(DEATH, abort_with_long_message(), "out of memory"); }
void death_time_limit() { AT_LEVEL(DEATH, sleep_forever(), ""); }

// Another thread waits while the case makes its checks: a thread of the C
// library's, since std::thread leaves its state on the heap to the new
// thread, which a child without that thread holds as leaked (the memory
// checker follows the child and reports it). The checks begin once it waits:
// a child forked while the thread is still starting would hold locks of the
// allocator it took, which a sanitizer's leak check at the child's exit waits
// for forever.
class waiting_thread {
public:
    waiting_thread()
    {
        char started;
        if (pipe(m_release) != 0 || pipe(m_started) != 0 ||
            pthread_create(&m_thread, nullptr, &wait_for_release, this) != 0 || read(m_started[0], &started, 1) != 1)
            std::abort();
    }
    ~waiting_thread()
    {
        close(m_release[1]);
        pthread_join(m_thread, nullptr);
        close(m_release[0]);
        close(m_started[0]);
        close(m_started[1]);
    }
    waiting_thread(waiting_thread const&) = delete;
    waiting_thread& operator=(waiting_thread const&) = delete;

private:
    // Says it has started, then waits until the pipe's other end is closed.
    static void* wait_for_release(void* self)
    {
        waiting_thread const& thread = *static_cast<waiting_thread const*>(self);
        if (write(thread.m_started[1], "s", 1) != 1)
            std::abort();
        for (;;) {
            char c;
            ssize_t const got = read(thread.m_release[0], &c, 1);
            if (got == 0 || (got < 0 && errno != EINTR))
                return nullptr;
        }
    }

    int m_release[2];
    int m_started[2];
    pthread_t m_thread;
};

// Warned of once in each case.
void with_a_thread()
{
    waiting_thread const other;
    AT_LEVEL(EXIT, std::exit(3), 3);
    AT_LEVEL(SIGNAL, std::abort(), SIGABRT);
}

void with_a_thread_again()
{
    waiting_thread const other;
    AT_LEVEL(DEATH, std::exit(1), "");
}

// What the log buffers when the child is made would be written again by the
// child's exit, when the stream is flushed as it is destroyed.
std::ofstream s_own_log;

void exit_under_own_log() { AT_LEVEL(EXIT, std::exit(0), 0); }

void use_after_free()
{
    // Read back through a volatile, so that the compiler neither sees nor
    // drops the use.
    int* volatile freed = new int(7);
    delete freed;
    *freed = 8;
}

void asan_report() { AT_LEVEL(DEATH, use_after_free(), "AddressSanitizer: heap-use-after-free"); }

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    if (argc < 3)
        return nullptr;
    s_level = std::strcmp(argv[1], "warn") == 0      ? level::warn
              : std::strcmp(argv[1], "require") == 0 ? level::require
                                                     : level::check;
    std::string const group = argv[2];

    static case_row const passing[] = {{"exits", &exits, 0}, {"signals", &signals, 0}, {"deaths", &deaths, 0}};
    static case_row const failing[] = {
        {"exit_returned", &exit_returned, 0},     {"exit_other_code", &exit_other_code, 0},
        {"exit_signal", &exit_signal, 0},         {"exit_time_limit", &exit_time_limit, 1},
        {"signal_thrown", &signal_thrown, 0},     {"signal_exit", &signal_exit, 0},
        {"signal_other", &signal_other, 0},       {"signal_time_limit", &signal_time_limit, 1},
        {"death_returned", &death_returned, 0},   {"death_exit_zero", &death_exit_zero, 0},
        {"death_unmatched", &death_unmatched, 0}, {"death_time_limit", &death_time_limit, 1}};
    static case_row const threads[] = {{"with_a_thread", &with_a_thread, 0},
                                       {"with_a_thread_again", &with_a_thread_again, 0}};
    static case_row const own_stream[] = {{"exit_under_own_log", &exit_under_own_log, 0}};
    static case_row const asan[] = {{"asan_report", &asan_report, 0}};

    test_suite* const master = new test_suite("Death checks");
    if (group == "passing")
        add_cases(master, std::begin(passing), std::end(passing));
    else if (group == "failing")
        add_cases(master, std::begin(failing), std::end(failing));
    else if (group == "threads")
        add_cases(master, std::begin(threads), std::end(threads));
    else if (group == "asan")
        add_cases(master, std::begin(asan), std::end(asan));
    else if (group == "own_stream") {
        s_own_log.open("log.xml");
        unit_test_log.set_stream(s_own_log);
        add_cases(master, std::begin(own_stream), std::end(own_stream));
    }
    return master;
}
