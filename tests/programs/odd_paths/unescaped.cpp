// A case named "odd/name" and a dependency on "odd/name", which is the path
// of a case "name" in a suite "odd": the program stops before any test case
// runs.
#include <quort/test/unit_test.hpp>

namespace ut = quort::unit_test;

QUORT_AUTO_TEST_CASE(needs_odd_name, ut::depends_on("odd/name")) { QUORT_ERROR("a case runs"); }

ut::test_suite* init_unit_test_suite(int, char*[])
{
    ut::test_suite* master = QUORT_TEST_SUITE("Unescaped");
    master->add(
        new ut::test_case("odd/name", ut::callback0<ut::ut_detail::unused>([] { QUORT_ERROR("a case runs"); })));
    return master;
}
