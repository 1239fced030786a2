#ifndef QUORT_TESTS_SUPPORT_CURRENT_CASE_HPP
#define QUORT_TESTS_SUPPORT_CURRENT_CASE_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <functional>

namespace quort_tests {

// Runs body as the body of a fresh test case with the given name, so that
// framework::current_test_case() names it while body runs. The registry owns
// the case afterwards.
inline void run_in_test_case(quort::unit_test::const_string name, std::function<void()> const& body)
{
    using namespace quort::unit_test;
    test_case* tc = new test_case(name, callback0<ut_detail::unused>(body));
    framework::run(tc);
}

} // namespace quort_tests

#endif
