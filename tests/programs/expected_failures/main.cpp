// Expected failures decide whether a case passes: fewer failures than
// expected pass with a warning, exactly as many pass, more fail.
#include <quort/test/unit_test.hpp>

using namespace quort::unit_test;

namespace {

void fail_times(int n)
{
    for (int i = 0; i < n; ++i)
        QUORT_CHECK(1 == 2);
}

void fewer() { fail_times(1); }
void exact() { fail_times(2); }
void more() { fail_times(3); }

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("Test Program");
    master->add(new test_case("fewer", callback0<ut_detail::unused>(&fewer)), 2);
    master->add(new test_case("exact", callback0<ut_detail::unused>(&exact)), 2);
    master->add(new test_case("more", callback0<ut_detail::unused>(&more)), 2);
    return master;
}
