/*
 * Keeps the registry of test units and the list of observers, and drives a run over the test tree.
 * Units get their ids on registration; init sets up parameters, observers and the master suite;
 * run then walks the tree with the registry object itself as visitor, which turns each step into
 * observer events. That one object, reached through s_frk_impl, holds the state shared by these
 * functions, among it the running case and the flag of a run in progress. A critical result leaves
 * the walk as a test_aborted exception, which run catches.
 */
#include <quort/test/execution_monitor.hpp>

#include <quort/test/framework.hpp>
#include <quort/test/progress_monitor.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/results_reporter.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include "detail/first_use.hpp"
#include "detail/library_check_file.hpp"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {

namespace {

// The registry, the observer list and the run driver's state; it is also the
// visitor that runs the tree.
class framework_impl : public test_tree_visitor {
public:
    framework_impl() = default;
    framework_impl(framework_impl const&) = delete;
    framework_impl& operator=(framework_impl const&) = delete;

    ~framework_impl() override
    {
        // In ascending id order, suites first. Test cases are not
        // polymorphic: each kind is deleted as its own class.
        for (test_suite const* ts : m_suites)
            delete ts;
        for (test_case const* tc : m_cases)
            delete tc;
        m_observers.clear();
        m_suites.clear();
        m_cases.clear();
    }

    // Calls the event on the observers in the order they were registered. An observer must not
    // register or reset observers from inside an event, as changing the vector would invalidate
    // this loop's iterators.
    template <typename Event>
    void notify(Event event)
    {
        for (test_observer* to : m_observers)
            event(*to);
    }

    // Runs one case between its start and finish events. A case whose dependencies are not met
    // gets the skipped event alone, without start or finish.
    void visit(test_case const& tc) override
    {
        if (!tc.check_dependencies()) {
            notify([&](test_observer& to) { to.test_unit_skipped(tc); });
            return;
        }

        notify([&](test_observer& to) { to.test_unit_start(tc); });

        std::clock_t const start = std::clock();
        // A test case may itself call run, so the outer case is remembered here and put back once
        // the inner one ends.
        test_case const* const previous_case = m_current_case;
        m_current_case = &tc;

        unit_test_monitor_t::monitor_result const result = unit_test_monitor.execute_and_translate(tc);

        unsigned long const elapsed =
            static_cast<unsigned long>(double(std::clock() - start) / 1000000 * 1000000);
        // Results are compared by their order in the enumeration: mr_fatal_error and the values
        // before it stop the run, later ones let it go on.
        bool const critical = result <= unit_test_monitor_t::mr_fatal_error;

        if (critical)
            notify([](test_observer& to) { to.test_aborted(); });

        notify([&](test_observer& to) { to.test_unit_finish(tc, elapsed); });

        m_current_case = previous_case;

        // Thrown last, so that observers have already had the finish event and the current case is
        // restored before the exception leaves the walk.
        if (critical)
            throw test_aborted();
    }

    bool test_suite_start(test_suite const& ts) override
    {
        if (!ts.check_dependencies()) {
            notify([&](test_observer& to) { to.test_unit_skipped(ts); });
            return false;
        }

        notify([&](test_observer& to) { to.test_unit_start(ts); });
        return true;
    }

    void test_suite_finish(test_suite const& ts) override
    {
        // No time is measured for a suite, so its elapsed time is given as 0.
        notify([&](test_observer& to) { to.test_unit_finish(ts, 0); });
    }

    // The registered unit with this id, or null.
    test_unit const* find(unit_id id) const
    {
        // The id alone tells the kind: 0x10002 is m_cases[2], while 3 is m_suites[2]. An index
        // past the end of its table gives null.
        if (id >= first_case_id)
            return id - first_case_id < m_cases.size() ? m_cases[id - first_case_id] : nullptr;
        // The lower bound is tested first because id 0 minus first_suite_id would wrap round to a
        // huge unsigned index.
        return id >= first_suite_id && id - first_suite_id < m_suites.size() ? m_suites[id - first_suite_id]
                                                                              : nullptr;
    }

    // Stays invalid until init succeeds; run and master_test_suite test for that.
    unit_id m_master_suite_id = invalid_unit_id;
    // The running test case, held directly so that the checks in it need no
    // look-up by id; null outside test cases.
    test_case const* m_current_case = nullptr;
    // Ids are handed out in sequence and never reused, so a unit's id is its
    // index in its kind's table plus the first id of the kind.
    std::vector<test_suite const*> m_suites;
    std::vector<test_case const*> m_cases;
    unit_id m_next_case_id = first_case_id;
    unit_id m_next_suite_id = first_suite_id;

    // Suite ids stay below this value and case ids start at it. The limit of 0xFF00 in suite
    // registration keeps the two ranges apart.
    static constexpr unit_id first_case_id = 0x10000;
    static constexpr unit_id first_suite_id = 1;

    bool m_run_in_progress = false;
    // Not owned: the destructor deletes the units but merely forgets the observers, so an observer
    // must live as long as it is registered.
    std::vector<test_observer*> m_observers;
};

// A test unit built during static initialisation may be the first caller.
first_use<framework_impl> s_frk_state;

framework_impl& s_frk_impl() { return s_frk_state.get(); }

std::string unregistered_unit_message(unit_id id)
{
    // The fixed text takes 37 characters, so even an id of sixteen hex digits fits with its
    // terminator. Id 0x10000 is written as 0x00010000.
    char text[64];
    std::snprintf(text, sizeof text, "No test unit is registered with id 0x%08lX", static_cast<unsigned long>(id));
    return text;
}

} // namespace

namespace framework {

void init(int argc, char* argv[])
{
    // Must come first, as the settings applied below are read from the parsed parameters.
    runtime_config::init(&argc, argv);

    unit_test_log.set_threshold_level(runtime_config::log_level());
    unit_test_log.set_format(runtime_config::log_format());
    results_reporter::set_level(runtime_config::report_level());
    results_reporter::set_format(runtime_config::report_format());

    // Registration order is notification order: the collector has taken in an event before the log
    // and the progress bar see it.
    register_observer(results_collector);
    register_observer(unit_test_log);
    if (runtime_config::show_progress())
        register_observer(progress_monitor);

    if (runtime_config::detect_memory_leak() > 0)
        detect_memory_leak(runtime_config::detect_memory_leak());

    // The user's function builds the tree. Its result must be a registered suite, since the id
    // stored below is what run later looks up.
    test_suite* master = init_unit_test_suite(argc, argv);
    if (!master)
        throw std::logic_error("Fail to initialize test suite");

    s_frk_impl().m_master_suite_id = master->id;
}

// Hands the case over to the registry, which deletes it at the end, so it must have been created
// with new.
void register_test_unit(test_case* tc)
{
    framework_impl& impl = s_frk_impl();

    if (tc->id != invalid_unit_id)
        throw std::logic_error("Test case already registered");
    if (impl.m_next_case_id == 0xFFFFFFFEu)
        throw std::logic_error("Too many test cases");

    // Stored before the id is assigned: if push_back throws, the case still counts as unregistered
    // and the counter has not moved, so ids and indexes stay in step.
    impl.m_cases.push_back(tc);
    tc->id = impl.m_next_case_id++;
}

void register_test_unit(test_suite* ts)
{
    framework_impl& impl = s_frk_impl();

    if (ts->id != invalid_unit_id)
        throw std::logic_error("Test suite already registered");
    if (impl.m_next_suite_id == 0xFF00u)
        throw std::logic_error("Too many test suites");

    // Same order as for test cases, for the same reason: a failed push_back leaves no gap between
    // ids and table positions.
    impl.m_suites.push_back(ts);
    ts->id = impl.m_next_suite_id++;
}

void register_observer(test_observer& to) { s_frk_impl().m_observers.push_back(&to); }

void reset_observers() { s_frk_impl().m_observers.clear(); }

test_unit const& get(unit_id id, test_unit_type t)
{
    test_unit const* const found = s_frk_impl().find(id);
    if (!found)
        throw std::logic_error(unregistered_unit_message(id));

    test_unit const& tu = *found;
    // The requested type is used as a bit mask, so a value with several bits set accepts a unit of
    // any of those types.
    if ((tu.type & t) == 0)
        throw std::logic_error("Invalid test unit type");
    return tu;
}

test_suite const& master_test_suite()
{
    unit_id const id = s_frk_impl().m_master_suite_id;
    if (id == invalid_unit_id)
        throw std::logic_error("The master test suite is not initialized");
    return get<test_suite>(id);
}

test_case const& current_test_case()
{
    test_case const* const tc = s_frk_impl().m_current_case;
    if (!tc)
        throw std::logic_error("No test case is running");
    return *tc;
}

void run(unit_id id, bool continue_run)
{
    framework_impl& impl = s_frk_impl();

    // An invalid id stands for the whole tree, that is the master suite.
    if (id == invalid_unit_id)
        id = impl.m_master_suite_id;
    if (id == invalid_unit_id)
        throw std::logic_error("Test unit is initialized");

    // A first walk counts the test cases, because observers are told the number at the start,
    // before the walk that runs them.
    test_case_counter tcc;
    traverse_test_tree(id, tcc);

    // A call with continue_run set, made while a run is in progress, joins that run and sends no
    // start or finish of its own. Outside a run the same call does announce itself.
    bool const announce = !continue_run || !impl.m_run_in_progress;
    // The old value is put back at the end, so that a nested run does not mark the outer one as
    // finished.
    bool const was_in_progress = impl.m_run_in_progress;
    impl.m_run_in_progress = true;

    if (announce)
        impl.notify([&](test_observer& to) { to.test_start(tcc.count); });

    // Setting 0 skips this block, 1 takes the seed from the clock, and another number is the seed
    // itself. The seed is logged so that a shuffled order can be repeated.
    if (unsigned int const setting = runtime_config::random_seed()) {
        unsigned int const seed = setting == 1 ? static_cast<unsigned int>(std::time(nullptr)) : setting;
        wrap_stringstream message;
        message << "Test cases order is shuffled using seed: ";
        if (setting == 1)
            message << seed;
        else
            message << static_cast<std::int32_t>(seed);
        test_tools::tt_detail::check_impl(test_tools::predicate_result(false), message, ut_detail::library_check_file(ut_detail::library_component::framework),
                                          __LINE__, test_tools::tt_detail::tl_warn,
                                          test_tools::tt_detail::ct_message, 0);
        // Has to precede the walk below, which runs the cases.
        std::srand(seed);
    }

    try {
        // An abort ends the walk at this point but not the function: test_finish still goes out
        // and the progress flag is restored. In a nested run the exception stops here too and does
        // not reach the outer walk.
        traverse_test_tree(id, impl);
    } catch (test_aborted const&) {
    }

    if (announce)
        impl.notify([](test_observer& to) { to.test_finish(); });

    impl.m_run_in_progress = was_in_progress;
}

void run(test_unit const* tu, bool continue_run) { run(tu->id, continue_run); }

void assertion_result(bool passed)
{
    s_frk_impl().notify([=](test_observer& to) { to.assertion_result(passed); });
}

void exception_caught(execution_exception const& ex)
{
    s_frk_impl().notify([&](test_observer& to) { to.exception_caught(ex); });
}

void test_unit_aborted()
{
    // Throws std::logic_error when no case is running, so this must be called from inside one.
    test_unit const& tu = current_test_case();
    s_frk_impl().notify([&](test_observer& to) { to.test_unit_aborted(tu); });
}

} // namespace framework
} // namespace unit_test
} // namespace quort
