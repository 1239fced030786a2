#include "../support/deliberate_faults.hpp"
#include "../support/recording_observer.hpp"

#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace quort::unit_test;
using quort::execution_exception;
using events = std::vector<std::string>;

namespace {

void returns() {}
void throws_standard() { throw std::runtime_error("runtime"); }
void throws_code_0() { throw execution_exception(execution_exception::ec_no_error, "none"); }
void throws_code_220() { throw execution_exception(execution_exception::ec_fatal_error, "fatal"); }

struct row {
    char const* name;
    void (*body)();
    unsigned int timeout;
    unit_test_monitor_t::monitor_result result;
    char const* exception;
};

row const rows[] = {
    {"returns", &returns, 0, unit_test_monitor_t::mr_ok, nullptr},
    {"standard exception", &throws_standard, 0, unit_test_monitor_t::mr_error, "exception(205)"},
    {"time-out", &quort_tests::spin_forever, 1, unit_test_monitor_t::mr_timeout, "exception(215)"},
    {"memory access violation", &quort_tests::write_through_null, 0, unit_test_monitor_t::mr_fatal_error, "exception(225)"},
    {"code 0", &throws_code_0, 0, unit_test_monitor_t::mr_ok, "exception(0)"},
    {"code 220", &throws_code_220, 0, unit_test_monitor_t::mr_fatal_error, "exception(220)"},
};

quort_tests::recording_observer s_recorder;
std::vector<unit_test_monitor_t::monitor_result> s_results;
std::vector<events> s_events;

// Grades each row from inside a running test case, which the abort event
// names.
void grade_every_row()
{
    for (row const& r : rows) {
        test_case* tc = new test_case(r.name, callback0<ut_detail::unused>(r.body));
        tc->timeout = r.timeout;
        s_recorder.events.clear();
        s_results.push_back(unit_test_monitor.execute_and_translate(*tc));
        s_events.push_back(s_recorder.events);
    }
}

} // namespace

TEST(unit_test_monitor, grades_every_outcome_after_telling_the_observers)
{
    char program[] = "program";
    char* argv[] = {program, nullptr};
    int argc = 1;
    runtime_config::init(&argc, argv);
    ASSERT_TRUE(runtime_config::catch_sys_errors());

    s_results.clear();
    s_events.clear();
    test_case* driver = new test_case("driver", callback0<ut_detail::unused>(&grade_every_row));
    framework::reset_observers();
    framework::register_observer(s_recorder);
    framework::run(driver);
    framework::reset_observers();

    ASSERT_EQ(s_results.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(s_results[i], rows[i].result) << rows[i].name;
        events expected;
        if (rows[i].exception)
            expected = {rows[i].exception, "aborted(driver)"};
        EXPECT_EQ(s_events[i], expected) << rows[i].name;
    }
}
