/*
 * Drives the framework with small hand-built trees and checks what its observers are told and what
 * the results collector records. Constructing a test unit registers it and gives it an id, which
 * the registry tests look up and the collector uses as its key. The run tests build a suite, hand
 * it to framework::run and compare the recorder's event strings with the full expected sequence.
 * Observers are global state, so the fixture clears them before and after each test.
 */
#include "../support/deliberate_faults.hpp"
#include "../support/recording_observer.hpp"

#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quort::unit_test;
using quort::execution_exception;
using quort_tests::recording_observer;
using events = std::vector<std::string>;

namespace {

// Reports straight to the framework. A case with this body shows two "assertion(pass)" events,
// since the run adds one of its own after the body.
void pass() { framework::assertion_result(true); }
void fail() { framework::assertion_result(false); }
void throw_runtime_error() { throw std::runtime_error("boom"); }

// The returned unit is already registered, and the tests keep no ownership of it and do not delete
// it.
test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

// The text of the logic error that f throws, or "no error".
template <typename F>
std::string logic_error_of(F f)
{
    // Other exception types pass through, so a wrong type fails the test instead of being mistaken
    // for a message.
    try {
        f();
    } catch (std::logic_error const& e) {
        return e.what();
    }
    return "no error";
}

// Each test runs its own tree with the results collector first and a
// recorder after it, as the framework registers its own observers.
class framework_run : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings as a program without parameters has them: system
        // errors are caught only once they have been read.
        char program[] = "program";
        char* argv[] = {program, nullptr};
        int argc = 1;
        runtime_config::init(&argc, argv);

        // Clears observers left by an earlier test, whose events would otherwise go to objects
        // that may be gone.
        framework::reset_observers();
        framework::register_observer(results_collector);
        framework::register_observer(recorder);
    }
    // The recorder is a member of the fixture and dies after this, so the framework must let go of
    // it first.
    void TearDown() override { framework::reset_observers(); }

    test_results const& results(test_unit const* tu) { return results_collector.results(tu->id); }

    recording_observer recorder;
};

} // namespace

TEST(registry, refuses_a_unit_registered_twice)
{
    // The constructor has already registered the case, so the explicit call below is the second
    // one.
    test_case* tc = make_case("twice", &pass);
    unit_id const id = tc->id;
    EXPECT_EQ(logic_error_of([&] { framework::register_test_unit(tc); }), "Test case already registered");
    // The refused attempt must leave the id from the first registration in place.
    EXPECT_EQ(tc->id, id);

    test_suite* ts = new test_suite("twice");
    EXPECT_EQ(logic_error_of([&] { framework::register_test_unit(ts); }), "Test suite already registered");
}

TEST(registry, typed_lookups_check_the_kind)
{
    test_case* tc = make_case("typed", &pass);
    test_suite* ts = new test_suite("typed");

    EXPECT_EQ(&framework::get<test_case>(tc->id), tc);
    EXPECT_EQ(&framework::get<test_unit>(tc->id), tc);
    EXPECT_EQ(&framework::get<test_unit>(ts->id), ts);
    EXPECT_EQ(&framework::get<test_suite>(ts->id), ts);
    // Covers the lookup typed by template argument and the one typed by a runtime value. The unary
    // plus turns each lambda into a plain function pointer, giving the list a single element type.
    for (auto lookup :
         {+[](unit_id id) { framework::get<test_suite>(id); }, +[](unit_id id) { framework::get(id, suite_unit); }}) {
        EXPECT_EQ(logic_error_of([&] { lookup(tc->id); }), "Invalid test unit type");
    }
}

TEST(registry, unregistered_ids_are_refused_without_being_inserted)
{
    for (unit_id id : {invalid_unit_id, unit_id(0), unit_id(0xFEFF), unit_id(0xFFFFFFF0)}) {
        EXPECT_THROW(framework::get<test_unit>(id), std::logic_error) << id;
        // If the first lookup had inserted an empty entry for the id, this one could find it and
        // not throw.
        EXPECT_THROW(framework::get<test_unit>(id), std::logic_error) << "second lookup of " << id;
    }
    EXPECT_EQ(logic_error_of([] { framework::get<test_unit>(0xFFFFFFF0u); }),
              "No test unit is registered with id 0xFFFFFFF0");
    EXPECT_EQ(logic_error_of([] { framework::master_test_suite(); }), "The master test suite is not initialized");
    EXPECT_EQ(logic_error_of([] { framework::current_test_case(); }), "No test case is running");
}

TEST(framework, run_without_a_unit_before_init_is_an_error)
{
    EXPECT_EQ(logic_error_of([] { framework::run(); }), "Test unit is initialized");
}

// Registering an observer twice is allowed and doubles what it receives: two events give first
// four entries and second two. The passing assertion sent after the reset must reach neither.
TEST(observers, are_sent_events_in_registration_order_and_twice_when_registered_twice)
{
    recording_observer first("1"), second("2");
    framework::reset_observers();
    framework::register_observer(first);
    framework::register_observer(second);
    framework::register_observer(first);

    framework::assertion_result(false);
    framework::exception_caught(execution_exception(execution_exception::ec_timeout, "t"));
    framework::reset_observers();
    framework::assertion_result(true);

    EXPECT_EQ(first.events, (events{"1:assertion(fail)", "1:assertion(fail)", "1:exception(215)", "1:exception(215)"}));
    EXPECT_EQ(second.events, (events{"2:assertion(fail)", "2:exception(215)"}));
}

// The number in test_start counts test cases, not suites. Each case passes one assertion in its
// body and one added by the run, which makes 2 per case and 4 for the suite.
TEST_F(framework_run, two_passing_cases)
{
    test_suite* master = new test_suite("M");
    test_case* c1 = make_case("c1", &pass);
    test_case* c2 = make_case("c2", &pass);
    master->add(c1);
    master->add(c2);

    framework::run(master);

    EXPECT_EQ(recorder.events,
              (events{"test_start(2)", "start(M)", "start(c1)", "assertion(pass)", "assertion(pass)", "finish(c1)",
                      "start(c2)", "assertion(pass)", "assertion(pass)", "finish(c2)", "finish(M, 0)", "test_finish"}));
    EXPECT_EQ(results(c1).assertions_passed, 2u);
    EXPECT_EQ(results(master).test_cases_passed, 2u);
    EXPECT_EQ(results(master).assertions_passed, 4u);
    EXPECT_EQ(results(master).result_code(), 0);
}

// An ordinary exception ends its own case, which still gets its finish event, and the next case
// starts as usual. The code 200 of the aborted case becomes the suite's code although the suite
// itself is not marked aborted.
TEST_F(framework_run, a_case_throwing_a_standard_exception_is_aborted_and_the_run_goes_on)
{
    test_suite* master = new test_suite("M");
    test_case* bad = make_case("bad", &throw_runtime_error);
    test_case* next = make_case("next", &pass);
    master->add(bad);
    master->add(next);

    framework::run(master);

    EXPECT_EQ(recorder.events, (events{"test_start(2)", "start(M)", "start(bad)", "exception(205)", "aborted(bad)",
                                       "assertion(pass)", "finish(bad)", "start(next)", "assertion(pass)",
                                       "assertion(pass)", "finish(next)", "finish(M, 0)", "test_finish"}));
    EXPECT_TRUE(results(bad).aborted);
    EXPECT_EQ(results(bad).result_code(), 200);
    EXPECT_EQ(results(master).test_cases_failed, 1u);
    EXPECT_FALSE(results(master).aborted);
    EXPECT_EQ(results(master).result_code(), 200);
}

// Unlike a standard exception, this error ends the whole run: "second" and "third" never start and
// count as the 2 skipped cases. Suites already entered still get their finish events, inner before
// outer, so observers see matching pairs.
TEST_F(framework_run, a_fatal_failure_stops_the_run_and_finishes_every_entered_suite)
{
    test_suite* master = new test_suite("M");
    test_suite* inner = new test_suite("I");
    master->add(inner);
    inner->add(make_case("f", &quort_tests::write_through_null));
    inner->add(make_case("second", &pass));
    master->add(make_case("third", &pass));

    framework::run(master);

    EXPECT_EQ(recorder.events,
              (events{"test_start(3)", "start(M)", "start(I)", "start(f)", "exception(225)", "aborted(f)",
                      "test_aborted", "assertion(pass)", "finish(f)", "finish(I, 0)", "finish(M, 0)", "test_finish"}));
    EXPECT_EQ(results(master).test_cases_failed, 1u);
    EXPECT_EQ(results(master).test_cases_skipped, 2u);
}

// The failing case is added first, so its result is known when the units that depend on it are
// reached. A skipped suite produces one event for its whole subtree, yet all cases below it are
// counted: s1, s2, n1 and n2 make 4, and "dependent" brings the total to 5.
TEST_F(framework_run, units_whose_dependencies_did_not_pass_are_skipped)
{
    test_suite* master = new test_suite("M");
    test_case* failing = make_case("failing", &fail);
    test_case* dependent = make_case("dependent", &pass);
    test_suite* skipped = new test_suite("S");
    test_suite* nested = new test_suite("N");
    dependent->depends_on(failing);
    skipped->depends_on(failing);
    skipped->add(make_case("s1", &pass));
    skipped->add(make_case("s2", &pass));
    skipped->add(nested);
    nested->add(make_case("n1", &pass));
    nested->add(make_case("n2", &pass));
    master->add(failing);
    master->add(dependent);
    master->add(skipped);

    framework::run(master);

    EXPECT_EQ(recorder.events,
              (events{"test_start(6)", "start(M)", "start(failing)", "assertion(fail)", "assertion(pass)",
                      "finish(failing)", "skipped(dependent)", "skipped(S)", "finish(M, 0)", "test_finish"}));
    EXPECT_TRUE(results(skipped).skipped);
    EXPECT_EQ(results(skipped).test_cases_skipped, 4u);
    EXPECT_EQ(results(skipped).result_code(), 201);
    EXPECT_EQ(results(master).test_cases_skipped, 5u);
    EXPECT_EQ(results(master).test_cases_failed, 1u);
    EXPECT_EQ(results(master).result_code(), 201);
}

// The disabled cases use a failing body, so running one would show as "assertion(fail)". They are
// included in the announced count of 3. Unlike units skipped for a failed dependency, they leave
// the suite's result code at 0.
TEST_F(framework_run, disabled_units_are_skipped_without_running)
{
    test_suite* master = new test_suite("M");
    test_case* off = make_case("off", &fail);
    off->disabled = true;
    test_suite* off_suite = new test_suite("S");
    off_suite->disabled = true;
    off_suite->add(make_case("inside", &fail));
    master->add(off);
    master->add(off_suite);
    master->add(make_case("on", &pass));

    framework::run(master);

    EXPECT_EQ(recorder.events,
              (events{"test_start(3)", "start(M)", "skipped(off)", "skipped(S)", "start(on)", "assertion(pass)",
                      "assertion(pass)", "finish(on)", "finish(M, 0)", "test_finish"}));
    EXPECT_EQ(results(master).test_cases_skipped, 2u);
    EXPECT_EQ(results(master).result_code(), 0);
}

namespace {
// A test body made from a plain function pointer cannot capture anything, so the nested run gets
// its arguments through these two variables.
test_suite* s_nested_target = nullptr;
bool s_nested_continue = true;
void run_nested() { framework::run(s_nested_target, s_nested_continue); }
} // namespace

// A test case starts another run from its body. Continued, the inner run adds just its unit
// events; not continued, it is also framed by its own test_start and test_finish. In both cases
// the outer case must resume and finish normally.
TEST_F(framework_run, nested_runs_announce_themselves_only_when_not_continued)
{
    s_nested_target = new test_suite("inner run");
    s_nested_target->add(make_case("n", &pass));

    for (bool continue_run : {true, false}) {
        // SetUp runs once for both rounds, so events of the first round have to be removed by
        // hand.
        recorder.events.clear();
        s_nested_continue = continue_run;
        test_suite* outer = new test_suite("outer");
        outer->add(make_case("runner", &run_nested));

        framework::run(outer);

        events expected{"test_start(1)", "start(outer)", "start(runner)"};
        if (!continue_run)
            expected.push_back("test_start(1)");
        for (char const* e : {"start(inner run)", "start(n)", "assertion(pass)", "assertion(pass)", "finish(n)",
                              "finish(inner run, 0)"})
            expected.push_back(e);
        if (!continue_run)
            expected.push_back("test_finish");
        // The runner's body reports no assertion itself, so the single pass here is the one the
        // run adds.
        for (char const* e : {"assertion(pass)", "finish(runner)", "finish(outer, 0)", "test_finish"})
            expected.push_back(e);
        EXPECT_EQ(recorder.events, expected) << "continue_run " << continue_run;
    }
}

namespace {
// Spins until the process has used 30 ms of processor time.
void burn_30_ms_of_processor_time()
{
    std::clock_t const start = std::clock();
    // The multiplication has to come first: with 1000000 ticks a second it gives 30000, whereas 30
    // / 1000 in integers would be 0.
    while (std::clock() - start < CLOCKS_PER_SEC * 30 / 1000) {
    }
}

struct case_time_observer : recording_observer {
    void test_unit_finish(test_unit const& tu, unsigned long elapsed) override
    {
        // Calls the base so that the event is still recorded as usual; the times of suites are
        // left out below.
        recording_observer::test_unit_finish(tu, elapsed);
        if (tu.type == case_unit)
            case_elapsed.push_back(elapsed);
    }
    std::vector<unsigned long> case_elapsed;
};
} // namespace

// Only a lower bound: a loaded machine takes longer, never less.
TEST_F(framework_run, a_case_finishes_with_its_processor_time_in_microseconds)
{
    case_time_observer timer;
    framework::register_observer(timer);
    test_case* tc = make_case("burns", &burn_30_ms_of_processor_time);

    framework::run(tc);

    // Stops the test here if no time was recorded, because front() on an empty vector is
    // undefined.
    ASSERT_EQ(timer.case_elapsed.size(), 1u);
    // The 30 ms spent in the body are 30000 microseconds.
    EXPECT_GE(timer.case_elapsed.front(), 30000u);
}

namespace {
// Copies the name during the run, because the current test case can no longer be asked for
// afterwards.
std::string s_seen_current;
void remember_current() { s_seen_current = framework::current_test_case().name; }
} // namespace

TEST_F(framework_run, the_current_test_case_is_set_only_while_it_runs)
{
    test_case* tc = make_case("current", &remember_current);
    framework::run(tc);
    EXPECT_EQ(s_seen_current, "current");
    EXPECT_THROW(framework::current_test_case(), std::logic_error);
    EXPECT_EQ(recorder.events,
              (events{"test_start(1)", "start(current)", "assertion(pass)", "finish(current)", "test_finish"}));
}

// Starting a run clears the collector, so a unit outside the new run has no record. It then reads
// as skipped with zero failures, even though it failed in the run before.
TEST_F(framework_run, a_second_run_starts_from_empty_records)
{
    test_case* tc = make_case("again", &fail);
    framework::run(tc);
    EXPECT_EQ(results(tc).assertions_failed, 1u);
    test_case* other = make_case("other", &pass);
    framework::run(other);
    EXPECT_TRUE(results(tc).skipped) << "records of the first run are gone";
    EXPECT_EQ(results(tc).assertions_failed, 0u);
}
