// The walk under --fail_fast: which cases still start once one has failed.
#include "../support/recording_observer.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "run/fail_fast.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quort::unit_test;
using quort_tests::recording_observer;
using events = std::vector<std::string>;

namespace {

// The body of a passing case: it reports one assertion straight to the framework, without a check
// macro, and its counterpart below reports one that failed.
void pass() { framework::assertion_result(true); }
void fail() { framework::assertion_result(false); }

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

// The observers as framework::init registers them under --fail_fast=yes: the
// results collector, then the watch that reads it, then a recorder.
class fail_fast_run : public ::testing::Test {
protected:
    // The options are parsed before the watch is set up, and observers left by earlier tests are
    // dropped first, so the collector, the watch and the recorder are registered on an empty list.
    void SetUp() override
    {
        // Writable arrays, because argv is an array of char*; the closing null is not counted in
        // argc.
        char program[] = "program";
        char option[] = "--fail_fast=yes";
        char* argv[] = {program, option, nullptr};
        int argc = 2;
        runtime_config::init(&argc, argv);

        framework::reset_observers();
        framework::register_observer(results_collector);
        ut_detail::watch_for_failed_cases();
        framework::register_observer(recorder);
    }
    // Drops the observers before the recorder, a member of this fixture, is destroyed. The bare
    // command line then replaces --fail_fast=yes, which would otherwise stay in force for whatever
    // runs next in this process.
    void TearDown() override
    {
        framework::reset_observers();
        char program[] = "program";
        char* argv[] = {program, nullptr};
        int argc = 1;
        runtime_config::init(&argc, argv);
    }

    test_results const& results(test_unit const* tu) { return results_collector.results(tu->id); }

    recording_observer recorder;
};

} // namespace

TEST_F(fail_fast_run, skips_every_case_after_the_first_that_fails_and_enters_the_suites)
{
    test_suite* master = new test_suite("M");
    master->add(make_case("passes", &pass));
    master->add(make_case("fails", &fail));
    test_suite* inner = new test_suite("inner");
    inner->add(make_case("deep", &pass));
    master->add(inner);
    test_case* last = make_case("last", &pass);
    master->add(last);

    framework::run(master);

    // test_start(4) counts the cases passes, fails, deep and last, including the two that never
    // start. Suites still start and finish after the failure, while each later case gives one
    // skipped event in place of its start and finish. The second assertion in each case that ran
    // is a passing one that its body does not report.
    EXPECT_EQ(recorder.events, (events{"test_start(4)", "start(M)", "start(passes)", "assertion(pass)",
                                       "assertion(pass)", "finish(passes)", "start(fails)", "assertion(fail)",
                                       "assertion(pass)", "finish(fails)", "start(inner)", "skipped(deep)",
                                       "finish(inner, 0)", "skipped(last)", "finish(M, 0)", "test_finish"}));
    EXPECT_EQ(results(master).test_cases_passed, 1u);
    EXPECT_EQ(results(master).test_cases_failed, 1u);
    // One of the two is nested in inner, so the master's count takes in the suites below it.
    EXPECT_EQ(results(master).test_cases_skipped, 2u);
    EXPECT_TRUE(results(last).skipped);
    EXPECT_FALSE(ut_detail::cases_may_start());
}

TEST_F(fail_fast_run, failures_within_the_expected_ones_fail_no_case)
{
    test_suite* master = new test_suite("M");
    // The 1 is the number of failures expected. The body fails exactly once, so the case counts as
    // passed and the next one may start.
    master->add(make_case("fails_as_expected", &fail), 1);
    test_case* after = make_case("after", &pass);
    master->add(after);

    framework::run(master);

    EXPECT_TRUE(results(master).passed());
    EXPECT_EQ(results(master).test_cases_passed, 2u);
    EXPECT_TRUE(ut_detail::cases_may_start());
}

TEST_F(fail_fast_run, each_run_starts_with_every_case_free_to_start)
{
    test_suite* failing = new test_suite("failing");
    failing->add(make_case("fails", &fail));
    // Ends with the watch holding back cases. The second run follows with no new init or
    // registration, so starting the run must itself lift that; otherwise both passing cases would
    // be skipped and the count below would be 0.
    framework::run(failing);
    EXPECT_FALSE(ut_detail::cases_may_start());

    test_suite* passing = new test_suite("passing");
    passing->add(make_case("first", &pass));
    passing->add(make_case("second", &pass));
    framework::run(passing);

    EXPECT_EQ(results(passing).test_cases_passed, 2u);
}

TEST_F(fail_fast_run, without_the_option_a_failure_stops_nothing)
{
    char program[] = "program";
    char* argv[] = {program, nullptr};
    int argc = 1;
    // Replaces the option that SetUp parsed. The watch stays registered and is told of the
    // failure, yet cases_may_start must still hold after the run.
    runtime_config::init(&argc, argv);

    test_suite* master = new test_suite("M");
    master->add(make_case("fails", &fail));
    master->add(make_case("after", &pass));
    framework::run(master);

    EXPECT_EQ(results(master).test_cases_passed, 1u);
    EXPECT_EQ(results(master).test_cases_failed, 1u);
    EXPECT_TRUE(ut_detail::cases_may_start());
}
