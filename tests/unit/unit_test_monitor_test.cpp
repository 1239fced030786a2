/*
 * Checks how unit_test_monitor grades a test case by the way its body ends, and which events the
 * observers see meanwhile. Two tables list bodies with their expected outcome. A table is walked
 * by a function that is itself the body of a "driver" case run by the framework, since the monitor
 * is to be called while a case is running. That function stores results and events in the shared
 * vectors, and the test compares them row by row after the run, so the vectors must be emptied
 * before it.
 */
#include "../support/deliberate_faults.hpp"
#include "../support/recording_observer.hpp"

#include <quort/test/detail/case_fixture.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quort::unit_test;
using quort::execution_exception;
using events = std::vector<std::string>;

namespace {

void returns() {}
void throws_standard() { throw std::runtime_error("runtime"); }
// Reported to the observers like other exceptions, yet its code 0 is graded mr_ok.
void throws_code_0() { throw execution_exception(execution_exception::ec_no_error, "none"); }
void throws_code_220() { throw execution_exception(execution_exception::ec_fatal_error, "fatal"); }

struct row {
    char const* name;
    void (*body)();
    // 0 in the rows that are not about time; only the endless loop gets a limit.
    unsigned int timeout;
    unit_test_monitor_t::monitor_result result;
    // Null means that no event is expected. Otherwise this event comes first and "aborted(driver)"
    // second.
    char const* exception;
};

row const rows[] = {
    {"returns", &returns, 0, unit_test_monitor_t::mr_ok, nullptr},
    {"standard exception", &throws_standard, 0, unit_test_monitor_t::mr_error, "exception(205)"},
    {"time-out", &quort_tests::spin_forever, 1, unit_test_monitor_t::mr_timeout, "exception(215)"},
    {"memory access violation", &quort_tests::write_through_null, 0, unit_test_monitor_t::mr_fatal_error,
     "exception(225)"},
    {"code 0", &throws_code_0, 0, unit_test_monitor_t::mr_ok, "exception(0)"},
    {"code 220", &throws_code_220, 0, unit_test_monitor_t::mr_fatal_error, "exception(220)"},
};

// These live at file scope because the bodies are plain function pointers, which cannot capture
// anything from the test.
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
        // Drops what the previous row and the start of the driver left, so the copy taken below
        // belongs to this row alone.
        s_recorder.events.clear();
        // The case goes straight to the monitor and not through the framework, so the current case
        // remains the driver. Hence "aborted(driver)" and not the row's name.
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
    // The memory access row depends on system errors being caught, so the test stops here if the
    // setting is off.
    ASSERT_TRUE(runtime_config::catch_sys_errors());

    s_results.clear();
    s_events.clear();
    test_case* driver = new test_case("driver", callback0<ut_detail::unused>(&grade_every_row));
    framework::reset_observers();
    framework::register_observer(s_recorder);
    framework::run(driver);
    // Detaches the file's recorder so that runs in later tests do not write into it.
    framework::reset_observers();

    // If the driver ended early there would be fewer results than rows, and the loop below would
    // index past the end.
    ASSERT_EQ(s_results.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(s_results[i], rows[i].result) << rows[i].name;
        events expected;
        if (rows[i].exception)
            expected = {rows[i].exception, "aborted(driver)"};
        EXPECT_EQ(s_events[i], expected) << rows[i].name;
    }
}

namespace {

// What a body builds for the monitor to tear down once the body has ended;
// its tear-down shows among the observers' events.
class teardown_probe : public ut_detail::deferred_teardown {
public:
    explicit teardown_probe(bool fails) : m_fails(fails) {}

    void tear_down() override
    {
        // Goes into the same list as the observers' events, which makes the order of tear-down and
        // exception visible. It is recorded before the throw, so a failing tear-down is listed
        // too.
        s_recorder.events.push_back("torn down");
        if (m_fails)
            throws_standard();
    }

private:
    bool m_fails;
};

// The new probe is handed to defer_teardown; the bodies never call tear_down themselves.
void build_probe(bool fails = false) { ut_detail::defer_teardown(new teardown_probe(fails)); }

void builds_and_returns() { build_probe(); }
void builds_two()
{
    build_probe();
    build_probe();
}
void builds_and_throws()
{
    build_probe();
    throws_standard();
}
// Leaves by a signal instead of a return or a throw, and the probe must still be torn down.
void builds_and_divides_by_zero()
{
    build_probe();
    quort_tests::divide_by_zero();
}
void builds_a_failing_teardown() { build_probe(true); }

struct teardown_row {
    char const* name;
    void (*body)();
    unit_test_monitor_t::monitor_result result;
    events seen;
};

// When the body fails, the exception and abort events come before "torn down"; when the tear-down
// itself fails, they come after it and a body that returned normally is graded mr_error. A null
// body is reported with code 200, and nothing was built to tear down.
teardown_row const teardown_rows[] = {
    {"returns", &builds_and_returns, unit_test_monitor_t::mr_ok, {"torn down"}},
    {"builds two", &builds_two, unit_test_monitor_t::mr_ok, {"torn down", "torn down"}},
    {"throws", &builds_and_throws, unit_test_monitor_t::mr_error, {"exception(205)", "aborted(driver)", "torn down"}},
    {"jumps out on a signal",
     &builds_and_divides_by_zero,
     unit_test_monitor_t::mr_system_error,
     {"exception(210)", "aborted(driver)", "torn down"}},
    {"tear-down throws",
     &builds_a_failing_teardown,
     unit_test_monitor_t::mr_error,
     {"torn down", "exception(205)", "aborted(driver)"}},
    {"no body", nullptr, unit_test_monitor_t::mr_error, {"exception(200)", "aborted(driver)"}},
};

void grade_every_teardown_row()
{
    for (teardown_row const& r : teardown_rows) {
        test_case* tc = new test_case(r.name, callback0<ut_detail::unused>(r.body));
        s_recorder.events.clear();
        s_results.push_back(unit_test_monitor.execute_and_translate(*tc));
        s_events.push_back(s_recorder.events);
    }
}

} // namespace

TEST(unit_test_monitor, tears_down_what_the_body_built_however_it_ended)
{
    char program[] = "program";
    char* argv[] = {program, nullptr};
    int argc = 1;
    runtime_config::init(&argc, argv);

    s_results.clear();
    s_events.clear();
    test_case* driver = new test_case("driver", callback0<ut_detail::unused>(&grade_every_teardown_row));
    framework::reset_observers();
    framework::register_observer(s_recorder);
    framework::run(driver);
    framework::reset_observers();

    ASSERT_EQ(s_results.size(), std::size(teardown_rows));
    for (std::size_t i = 0; i < std::size(teardown_rows); ++i) {
        EXPECT_EQ(s_results[i], teardown_rows[i].result) << teardown_rows[i].name;
        EXPECT_EQ(s_events[i], teardown_rows[i].seen) << teardown_rows[i].name;
    }
}

TEST(unit_test_monitor, refuses_a_fixture_built_outside_a_running_test_case)
{
    // Called directly from the test, with no case running that could own the tear-down, so it is
    // refused with an exception.
    EXPECT_THROW(build_probe(), std::logic_error);
}
