// Registers its cases and defines no init_unit_test_suite: the installed
// library supplies one.
#include <quort/test/unit_test.hpp>

QUORT_AUTO_TEST_SUITE(consumer)
QUORT_AUTO_TEST_CASE(passes) { QUORT_CHECK_EQUAL(1 + 1, 2); }
QUORT_AUTO_TEST_SUITE_END()
