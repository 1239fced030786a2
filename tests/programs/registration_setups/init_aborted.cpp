// A failed critical check in init_unit_test_suite stops the program before
// any test case runs.
#include <quort/test/unit_test.hpp>

namespace {
bool volatile s_false = false;
} // namespace

QUORT_AUTO_TEST_CASE(never_runs) { QUORT_ERROR("a case runs"); }

quort::unit_test::test_suite* init_unit_test_suite(int, char*[])
{
    QUORT_REQUIRE(s_false);
    return QUORT_TEST_SUITE("Aborted");
}
