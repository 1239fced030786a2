// A dependency whose path names no unit: the program stops before any test
// case runs.
#include <quort/test/unit_test.hpp>

QUORT_AUTO_TEST_SUITE(parsing)
QUORT_AUTO_TEST_CASE(present) { QUORT_ERROR("a case runs"); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(needs_a_missing_case, quort::unit_test::depends_on("parsing/missing"))
{
    QUORT_ERROR("a case runs");
}
