#ifndef QUORT_TESTS_SUPPORT_SCRIPTED_RUN_HPP
#define QUORT_TESTS_SUPPORT_SCRIPTED_RUN_HPP

#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <functional>
#include <string>

namespace quort_tests {

// What the body of a scripted test case does: report so many passed and
// failed assertions, then optionally declare itself aborted. The collector's
// finish check may add one passed assertion on top.
struct case_script {
    unsigned passes = 0;
    unsigned failures = 0;
    bool abort = false;
};

inline quort::unit_test::test_case* scripted_case(char const* name, case_script script)
{
    namespace fw = quort::unit_test::framework;
    return new quort::unit_test::test_case(name, [script] {
        for (unsigned i = 0; i < script.passes; ++i)
            fw::assertion_result(true);
        for (unsigned i = 0; i < script.failures; ++i)
            fw::assertion_result(false);
        if (script.abort)
            fw::test_unit_aborted();
    });
}

// Runs a unit with the results collector as the only observer, so its
// records are real whatever ran before.
inline void run_collecting(quort::unit_test::test_unit const& tu)
{
    namespace fw = quort::unit_test::framework;
    fw::reset_observers();
    fw::register_observer(quort::unit_test::results_collector);
    fw::run(&tu);
}

// Runs a test case "t" with this body under the observers registered now,
// and returns its results.
inline quort::unit_test::test_results const& run_body(std::function<void()> body)
{
    namespace ut = quort::unit_test;
    ut::test_case* tc = new ut::test_case("t", ut::callback0<ut::ut_detail::unused>(body));
    ut::framework::run(tc);
    return ut::results_collector.results(tc->id);
}

} // namespace quort_tests

#endif
