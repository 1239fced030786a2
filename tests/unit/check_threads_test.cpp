/*
 * Runs test bodies with only the results collector and the log registered, and checks the totals
 * when passes are counted inline through quick_pass.counter, when a further observer joins, and
 * when other threads make checks. The collector and the log are global objects, so the fixture
 * connects them before each test and puts the log back after it. Each run counts one pass more
 * than its body makes, which is why the expected totals end in 1 or 3.
 */
#include "../support/recording_formatter.hpp"
#include "../support/recording_observer.hpp"
#include "../support/scripted_run.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_log.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace quort::unit_test;
using namespace quort::test_tools;
using namespace quort::test_tools::tt_detail;
using quort_tests::recording_formatter;
using quort_tests::recording_observer;
using strings = std::vector<std::string>;

// Checks with nothing but the library's own observers listening, where the
// running thread counts its passes inline, and checks from other threads.
class checks_in_threads : public ::testing::Test {
protected:
    // Observers of earlier tests are dropped first, since any further observer would turn inline
    // counting off. The fixture does not delete the formatter; TearDown replaces it through
    // set_format.
    void SetUp() override
    {
        framework::reset_observers();
        framework::register_observer(results_collector);
        framework::register_observer(unit_test_log);
        unit_test_log.set_stream(m_sink);
        formatter = new recording_formatter(entries);
        unit_test_log.set_formatter(formatter);
    }
    // The log outlives the fixture, so it must let go of m_sink and entries before they are
    // destroyed.
    void TearDown() override
    {
        framework::reset_observers();
        unit_test_log.set_format(of_clf);
        unit_test_log.set_stream(std::cout);
    }

    test_results const& run(std::function<void()> body) { return quort_tests::run_body(std::move(body)); }

    strings entries;
    recording_formatter* formatter = nullptr;

private:
    std::ostringstream m_sink;
};

// The counter is set while the body runs and null again once the case is over. 1000 checks and the
// run's own pass make 1001.
TEST_F(checks_in_threads, passes_of_the_running_thread_are_counted_inline)
{
    bool inline_counting = false;
    test_results const& r = run([&] {
        inline_counting = quick_pass.counter != nullptr;
        for (int i = 0; i < 1000; ++i)
            QUORT_CHECK(i >= 0);
    });
    EXPECT_TRUE(inline_counting);
    EXPECT_EQ(r.assertions_passed, 1001u);
    EXPECT_EQ(quick_pass.counter, nullptr) << "left set after the case";
}

// Registering an observer halfway clears the counter at once. The total is still 3, while the
// recorder sees 2 passes: the second check and the run's own.
TEST_F(checks_in_threads, an_observer_of_the_program_stops_the_inline_count)
{
    recording_observer recorder;
    bool inline_counting = true;
    test_results const& r = run([&] {
        QUORT_CHECK(true);
        framework::register_observer(recorder);
        inline_counting = quick_pass.counter != nullptr;
        QUORT_CHECK(true);
    });
    EXPECT_FALSE(inline_counting);
    EXPECT_EQ(r.assertions_passed, 3u);
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "assertion(pass)"), 2);
}

// Passes are 4 * 1000 from the threads, 1000 from the body and 1 from the run; failures are 4 *
// 10. Only failures leave entries here. Their order across threads is not fixed, so each entry is
// matched by its start alone.
TEST_F(checks_in_threads, every_check_of_other_threads_is_counted_and_logged_whole)
{
    test_results const& r = run([] {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < 1000; ++i)
                    QUORT_CHECK_EQUAL(i, i);
                for (int i = 0; i < 10; ++i)
                    QUORT_CHECK_EQUAL(i, -1);
            });
        for (int i = 0; i < 1000; ++i)
            QUORT_CHECK(i >= 0);
        // Joined inside the body, so that every check falls within the case; destroying a thread
        // that is still joinable would also end the program.
        for (std::thread& t : threads)
            t.join();
    });
    EXPECT_EQ(r.assertions_passed, 5001u);
    EXPECT_EQ(r.assertions_failed, 40u);
    EXPECT_FALSE(r.aborted);
    ASSERT_EQ(entries.size(), 40u);
    for (std::string const& e : entries)
        EXPECT_EQ(e.rfind("error:check i == -1 failed [", 0), 0u) << e;
}

// The failure stops neither the thread nor the body, and the case counts as aborted only
// afterwards. The join makes it sound to read the plain bool the thread wrote.
TEST_F(checks_in_threads, a_failed_requirement_elsewhere_goes_on_and_aborts_the_case_afterwards)
{
    bool thread_went_on = false;
    bool body_went_on = false;
    test_results const& r = run([&] {
        std::thread other([&] {
            QUORT_REQUIRE(1 == 2);
            thread_went_on = true;
        });
        other.join();
        body_went_on = true;
    });
    EXPECT_TRUE(thread_went_on);
    EXPECT_TRUE(body_went_on);
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.assertions_failed, 1u);
    EXPECT_EQ(entries, (strings{"fatal:critical test 1 == 2 failed"}));
}
