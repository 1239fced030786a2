#include "run/detail/case_exit_watch.hpp"

#include "foundation/process_id.hpp"
#include "running/case_finish.hpp"
#include "run/detail/observer_list.hpp"

#include <quort/test/execution_monitor.hpp>
#include <quort/test/exit_codes.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/results_reporter.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Read by whichever thread calls exit.
std::atomic<case_exit_watch const*> s_innermost{nullptr};

void exit_called(std::string const& called)
{
    // Once, in the process that set the watch: a forked one exits as asked.
    case_exit_watch const* watch = s_innermost.load();
    if (watch && watch->process() == getpid() && s_innermost.compare_exchange_strong(watch, nullptr))
        watch->end_run(called);
}

// The C library that hands the handler exit's status names it; elsewhere
// the entry names exit alone.
#if defined(__GLIBC__)
void on_exit_called(int status, void*) { exit_called("exit(" + std::to_string(status) + ")"); }
#else
void on_exit_called() { exit_called("exit"); }
#endif

// quick_exit hands its handlers no status.
void on_quick_exit_called() { exit_called("quick_exit"); }

// Once, as a handler cannot be taken back, and as late as the first case:
// exit destroys the static objects built after the handler's registration
// before it calls the handler, which needs those the run built before, the
// log's and the report's among them. So nothing the handler reaches may be a
// static object built on first use within a case.
void register_handlers()
{
    static bool const registered = [] {
#if defined(__GLIBC__)
        on_exit(&on_exit_called, nullptr);
#else
        std::atexit(&on_exit_called);
#endif
        std::at_quick_exit(&on_quick_exit_called);
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace

unsigned long processor_us_since(std::clock_t start)
{
    return static_cast<unsigned long>(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC * 1000000);
}

case_exit_watch::case_exit_watch(test_case const& tc, std::clock_t start, std::vector<test_suite const*> const& entered)
    : m_case(tc),
      m_start(start),
      m_entered(entered),
      m_outer(s_innermost.load()),
      m_process(current_process_id())
{
    register_handlers();
    s_innermost.store(this);
}

case_exit_watch::~case_exit_watch() { s_innermost.store(m_outer); }

void case_exit_watch::end_run(std::string const& called) const
{
    // A time limit must not cut the report short.
    alarm(0);
    std::string const what = "the test program called " + called + " inside the test case";
    framework::exception_caught(execution_exception(execution_exception::ec_system_fatal_error, what));
    framework::test_unit_aborted();
    notify_observers([](test_observer& to) { to.test_aborted(); });
    unsigned long const elapsed = processor_us_since(m_start);
    tell_case_finished(case_finish{m_case, std::nullopt, nullptr, "exit"});
    notify_observers([&](test_observer& to) { to.test_unit_finish(m_case, elapsed); });
    for (auto suite = m_entered.rbegin(); suite != m_entered.rend(); ++suite)
        notify_observers([&](test_observer& to) { to.test_unit_finish(**suite, 0); });
    notify_observers([](test_observer& to) { to.test_finish(); });
    results_reporter::make_report();

    // Nothing else of the program runs: not its other exit handlers, nor
    // the destructors of its static objects.
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
    _exit(exit_execution_failure);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
