// The entries of the check macros as a test program's log shows them, and a
// failed critical check ending its test case. With the argument "messages"
// warnings and messages are logged too.
#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cstring>
#include <iostream>

using namespace quort::unit_test;

namespace {

bool is_even(int n) { return n % 2 == 0; }

void checks()
{
    int x = 0;
    int a = 1, b = 2;
    QUORT_CHECK(x > 0);
    QUORT_CHECK_EQUAL(a, b);
    QUORT_CHECK_EQUAL(a, 1);
    double c = 1.5, d = 1.7;
    QUORT_CHECK_CLOSE(c, d, 0.1);
    QUORT_WARN(x > 0);
    QUORT_MESSAGE("x is " << x);
}

void require()
{
    int n = 3;
    QUORT_REQUIRE_PREDICATE(is_even, (n));
    QUORT_CHECK(!"not reached");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "messages") == 0)
        unit_test_log.set_threshold_level(ll_message);
    framework::register_observer(results_collector);
    framework::register_observer(unit_test_log);

    test_suite* master = new test_suite("Test Program");
    master->add(new test_case("checks", callback0<ut_detail::unused>(&checks)));
    master->add(new test_case("require", callback0<ut_detail::unused>(&require)));
    framework::run(master);

    test_results const& r = results_collector.results(master->id);
    std::cerr << r.assertions_passed << " passed, " << r.assertions_failed << " failed\n";
    return r.result_code();
}
