// The entries of the check macros as a test program's log shows them, and a
// failed critical check ending its test case; the detailed report shows what
// each tool level counted.
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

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

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("Test Program");
    master->add(new test_case("checks", callback0<ut_detail::unused>(&checks)));
    master->add(new test_case("require", callback0<ut_detail::unused>(&require)));
    return master;
}
