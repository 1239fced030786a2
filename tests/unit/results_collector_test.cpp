/*
 * Checks the record results_collector keeps for a test unit: its counters, its skipped and aborted
 * flags, and the result code that follows from them. Most tests build a small tree of cases and
 * suites, run it through run_alone and read the records back by unit id. The body of every case is
 * the same function, steered by two file-wide counts, so these have to be set before a run starts.
 */
#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <gtest/gtest.h>

using namespace quort::unit_test;

namespace {

int s_failures = 0;
int s_passes = 0;
void checks()
{
    for (int i = 0; i < s_passes; ++i)
        framework::assertion_result(true);
    for (int i = 0; i < s_failures; ++i)
        framework::assertion_result(false);
}

test_case* make_case(char const* name) { return new test_case(name, callback0<ut_detail::unused>(&checks)); }

// The two counts go in first because the case bodies read them only during framework::run. Every
// case in the tree makes the same number of checks.
test_results const& run_alone(test_unit* tu, int passes, int failures)
{
    s_passes = passes;
    s_failures = failures;
    framework::reset_observers();
    framework::register_observer(results_collector);
    framework::run(tu);
    return results_collector.results(tu->id);
}

} // namespace

TEST(test_results, a_fresh_record_reads_as_skipped)
{
    // No unit ran under this id, so the lookup gives a record with its starting values. It reads
    // as skipped, and its code is 201 although every counter is zero.
    test_results const& r = results_collector.results(0xFEFEu);
    EXPECT_TRUE(r.skipped);
    EXPECT_FALSE(r.passed());
    EXPECT_EQ(r.result_code(), 201);
    EXPECT_EQ(r.assertions_passed + r.assertions_failed + r.expected_failures + r.test_cases_passed +
                  r.test_cases_failed + r.test_cases_skipped,
              0u);
}

TEST(test_results, sum_adds_five_counters_only)
{
    test_results a, b;
    a.skipped = false;
    a.expected_failures = 1;
    b.assertions_passed = 1;
    b.assertions_failed = 2;
    b.expected_failures = 9;
    b.test_cases_passed = 3;
    b.test_cases_failed = 4;
    b.test_cases_skipped = 5;
    b.aborted = true;
    // The 9 expected failures and the aborted flag of b must not reach a. The sum leaves the
    // skipped flag alone too: a keeps the false set by hand, although b still has the true it
    // started with.
    a += b;
    EXPECT_EQ(a.assertions_passed, 1u);
    EXPECT_EQ(a.assertions_failed, 2u);
    EXPECT_EQ(a.expected_failures, 1u);
    EXPECT_EQ(a.test_cases_passed, 3u);
    EXPECT_EQ(a.test_cases_failed, 4u);
    EXPECT_EQ(a.test_cases_skipped, 5u);
    EXPECT_FALSE(a.aborted);
    EXPECT_FALSE(a.skipped);
}

TEST(results_collector, grades_cases_against_their_expected_failures)
{
    struct {
        int passes, failures;
        counter_type expected;
        counter_type assertions_passed;
        // With two failures expected, two give 0 and a third gives 201; one failure with none
        // expected gives 201 as well.
        int result_code;
    } const rows[] = {
        {3, 0, 0, 4, 0}, // the finish check adds one passed assertion
        {0, 1, 2, 0, 0}, // fewer failures than expected: warned, not counted
        {0, 2, 2, 1, 0}, {0, 3, 2, 1, 201}, {0, 1, 0, 1, 201},
    };
    for (auto const& row : rows) {
        test_case* tc = make_case("graded");
        tc->expected_failures = row.expected;
        test_results const& r = run_alone(tc, row.passes, row.failures);
        EXPECT_EQ(r.assertions_passed, row.assertions_passed) << row.passes << "/" << row.failures;
        EXPECT_EQ(r.assertions_failed, counter_type(row.failures));
        EXPECT_EQ(r.result_code(), row.result_code) << row.passes << "/" << row.failures << "/" << row.expected;
    }
}

TEST(results_collector, a_suite_takes_expected_failures_only_from_itself)
{
    test_suite* P = new test_suite("P");
    test_suite* I = new test_suite("I");
    P->add(I);
    test_case* tc = make_case("c");
    I->add(tc, 1);

    test_results const& p = run_alone(P, 0, 1);

    EXPECT_TRUE(results_collector.results(tc->id).passed());
    EXPECT_TRUE(results_collector.results(I->id).passed());
    EXPECT_EQ(p.assertions_failed, 1u);
    EXPECT_EQ(p.expected_failures, 0u);
    EXPECT_EQ(p.test_cases_passed, 1u);
    EXPECT_EQ(p.test_cases_failed, 0u);
    EXPECT_FALSE(p.passed());
    EXPECT_EQ(p.result_code(), 201);
}

TEST(results_collector, dependencies_pass_only_after_passing)
{
    test_case* dep = make_case("dep");
    test_case* user = make_case("user");
    user->depends_on(dep);
    EXPECT_TRUE(dep->check_dependencies());
    // A run in which dep takes no part leaves it without a passing record, so user must still
    // wait.
    run_alone(make_case("unrelated"), 1, 0);
    EXPECT_FALSE(user->check_dependencies()) << "a dependency that has not run has not passed";
    run_alone(dep, 1, 0);
    EXPECT_TRUE(user->check_dependencies());
}

TEST(results_collector, checks_outside_any_test_case_count_for_the_unit_the_next_run_starts_with)
{
    test_suite* master = new test_suite("M");
    test_case* tc = make_case("c");
    master->add(tc);
    // Made before the run, as in init_unit_test_suite.
    framework::reset_observers();
    framework::register_observer(results_collector);
    // No test case is running yet, so these two checks are held for the next run, even though
    // run_alone resets the observers in between. They go to the suite the run starts with, whose
    // code becomes 201 while its one case passes.
    framework::assertion_result(false);
    framework::assertion_result(true);

    test_results const& m = run_alone(master, 1, 0);

    EXPECT_EQ(m.assertions_passed, 3u) << "the outside one, the case's own and its finish check";
    EXPECT_EQ(m.assertions_failed, 1u);
    EXPECT_EQ(m.test_cases_passed, 1u);
    EXPECT_EQ(m.result_code(), 201);
    EXPECT_EQ(results_collector.results(tc->id).assertions_failed, 0u) << "they count for no test case";
}
