#include <quort/test/framework.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include "foundation/clock.hpp"
#include "running/case_finish.hpp"
#include "running/check_context.hpp"
#include "registration/global_fixtures.hpp"
#include "registration/preconditions.hpp"
#include "running/library_check_file.hpp"
#include "run/detail/observer_list.hpp"
#include "run/detail/test_case_run.hpp"
#include "run/isolation.hpp"
#include "tree/registry.hpp"
#include "selection/run_order.hpp"
#include "report/signal_safe_report.hpp"
#include "running/running_case.hpp"
#include "run/detail/case_exit_watch.hpp"
#include "run/fail_fast.hpp"
#include "run/repetition.hpp"
#include "running/skip_record.hpp"
#include "selection/selection.hpp"
#include "config/setup_error.hpp"
#include "monitor/signal_handler.hpp"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quort {
namespace unit_test {

namespace {

using ut_detail::notify_observers;

using report_lock = std::lock_guard<std::recursive_mutex>;

bool s_run_in_progress = false;

// Makes the calling thread the one running the tree while a run lasts, its
// global fixtures and the time between its cases included: a failed
// critical check on another thread then counts and logs without throwing,
// as it does during a case.
class running_thread_scope {
public:
    running_thread_scope()
    {
        report_lock const lock(ut_detail::report_mutex());
        m_previous_running = ut_detail::begin_running_case(invalid_unit_id);
    }
    ~running_thread_scope()
    {
        report_lock const lock(ut_detail::report_mutex());
        ut_detail::end_running_case(m_previous_running);
    }
    running_thread_scope(running_thread_scope const&) = delete;
    running_thread_scope& operator=(running_thread_scope const&) = delete;

private:
    ut_detail::running_case m_previous_running;
};

// The walk of a run: sends the unit events and runs each test case under the
// unit test monitor.
class run_visitor : public test_tree_visitor {
public:
    void visit(test_case const& tc) override
    {
        if (ut_detail::skipped_by_run(tc) || !ut_detail::cases_may_start()) {
            notify_observers([&](test_observer& to) { to.test_unit_skipped(tc); });
            return;
        }
        if (ut_detail::run_test_case(tc, &m_entered))
            throw test_aborted();
    }

    bool test_suite_start(test_suite const& ts) override
    {
        if (ut_detail::skipped_by_run(ts)) {
            notify_observers([&](test_observer& to) { to.test_unit_skipped(ts); });
            return false;
        }

        notify_observers([&](test_observer& to) { to.test_unit_start(ts); });
        m_entered.push_back(&ts);
        return true;
    }

    void test_suite_finish(test_suite const& ts) override
    {
        m_entered.pop_back();
        notify_observers([&](test_observer& to) { to.test_unit_finish(ts, 0); });
    }

private:
    // Outermost first.
    std::vector<test_suite const*> m_entered;
};

// A random seed setting of 1 asks for a seed from the time.
unsigned int seed_of(unsigned int setting)
{
    return setting == 1 ? static_cast<unsigned int>(std::time(nullptr)) : setting;
}

// The seed is logged as a message, so that a failing order can be run again.
void seed_random_order(unsigned int setting)
{
    unsigned int const seed = ut_detail::repetition_seed(seed_of(setting));
    wrap_stringstream message;
    message << "Test cases order is shuffled using seed: ";
    if (setting == 1)
        message << seed;
    else
        message << static_cast<std::int32_t>(seed);
    test_tools::tt_detail::check_impl(test_tools::predicate_result(false), message,
                                      ut_detail::library_check_file(ut_detail::library_component::framework), __LINE__,
                                      test_tools::tt_detail::tl_warn, test_tools::tt_detail::ct_message, 0);
    std::srand(seed);
}

} // namespace

namespace ut_detail {

current_case_scope::current_case_scope(test_case const& tc)
{
    report_lock const lock(report_mutex());
    m_previous_case = exchange_running_test_case(&tc);
    m_previous_running = begin_running_case(tc.id);
    forget_run_time_skip();
}

current_case_scope::~current_case_scope()
{
    report_lock const lock(report_mutex());
    exchange_running_test_case(m_previous_case);
    end_running_case(m_previous_running);
}

bool skipped_by_run(test_unit const& tu)
{
    return (tu.disabled && !runs_though_disabled(tu)) || !tu.check_dependencies() ||
           (tu.type == case_unit && !preconditions_hold(tu));
}

bool run_test_case(test_case const& tc, std::vector<test_suite const*> const* entered)
{
    notify_observers([&](test_observer& to) { to.test_unit_start(tc); });
    signal_safe_report_case_started(tc);

    // The testing time is processor time, not the time on the clock, which
    // the listeners have too.
    std::clock_t const start = std::clock();
    bool const listened = case_finish_listened();
    std::uint64_t const wall_start = listened ? monotonic_us() : 0;
    current_case_scope const current(tc);
    // A process forked to run the case alone ends as it asks: its parent
    // reports how.
    std::optional<case_exit_watch> exit_watch;
    if (entered)
        exit_watch.emplace(tc, start, *entered);

    unit_test_monitor_t::monitor_result const result = unit_test_monitor.execute_and_translate(tc);

    unsigned long const elapsed = processor_us_since(start);
    bool const critical = result <= unit_test_monitor_t::mr_fatal_error;

    if (critical)
        notify_observers([](test_observer& to) { to.test_aborted(); });

    if (listened)
        tell_case_finished(case_finish{tc, monotonic_us() - wall_start, run_time_skip(tc.id), const_string()});
    notify_observers([&](test_observer& to) { to.test_unit_finish(tc, elapsed); });
    signal_safe_report_case_finished(tc);
    return critical;
}

void seed_like_a_run(unsigned int random_setting)
{
    if (random_setting != 0)
        std::srand(seed_of(random_setting));
}

} // namespace ut_detail

namespace framework {

test_case const& current_test_case()
{
    test_case const* const tc = ut_detail::running_test_case();
    if (!tc)
        throw std::logic_error("No test case is running");
    return *tc;
}

void run(unit_id id, bool continue_run)
{
    if (id == invalid_unit_id)
        id = ut_detail::master_suite_id();
    // Kept word for word from earlier versions, though it says the opposite
    // of what went wrong: nothing was initialised.
    if (id == invalid_unit_id)
        throw std::logic_error("Test unit is initialized");

    test_case_counter cases;
    traverse_test_tree(id, cases);

    bool const announce = !continue_run || !s_run_in_progress;
    bool const was_in_progress = s_run_in_progress;
    // A run inside a test case stays in the process that runs the case.
    bool const isolated = !was_in_progress && runtime_config::isolate();
    if (isolated)
        ut_detail::check_fork_is_safe();
    s_run_in_progress = true;

    std::string fixture_failure;
    {
        running_thread_scope const running;

        if (announce) {
            notify_observers([&](test_observer& to) { to.test_start(cases.count); });
            ut_detail::signal_safe_report_run_started(cases.count);
        }

        if (unsigned int const setting = runtime_config::random_seed())
            seed_random_order(setting);

        // The global fixtures live for the outermost run that announces itself.
        bool const owns_global_fixtures = announce && !ut_detail::global_fixtures_are_set_up();
        if (owns_global_fixtures)
            fixture_failure = ut_detail::set_up_global_fixtures();
        if (fixture_failure.empty()) {
            run_visitor runner;
            try {
                // The actions for the fatal signals stand for the whole walk, so
                // that the monitored call of each test case need not install them.
                std::optional<detail::standing_signal_actions> standing;
                if (!was_in_progress && runtime_config::catch_sys_errors())
                    standing.emplace();
                if (isolated)
                    ut_detail::run_isolated(id);
                else
                    traverse_test_tree(id, runner);
            } catch (test_aborted const&) {
            }
            if (owns_global_fixtures)
                fixture_failure = ut_detail::tear_down_global_fixtures();
        }

        if (announce)
            notify_observers([](test_observer& to) { to.test_finish(); });
    }

    s_run_in_progress = was_in_progress;

    if (!fixture_failure.empty())
        throw ut_detail::setup_error(fixture_failure);
}

void run(test_unit const* tu, bool continue_run) { run(tu->id, continue_run); }

} // namespace framework
} // namespace unit_test
} // namespace quort
