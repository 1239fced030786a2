// Cases whose names a filter may give alone: "stddev_near_tolerance" once,
// in a suite; "y" in two suites; "x" in four, nested too; "top" right below
// the master suite, which is named after the program: "filter_hints".
#include <quort/test/unit_test.hpp>

QUORT_AUTO_TEST_CASE(top) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_SUITE(stats)
QUORT_AUTO_TEST_CASE(stddev_near_tolerance) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(a)
QUORT_AUTO_TEST_CASE(x) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_CASE(y) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(b)
QUORT_AUTO_TEST_SUITE(inner)
QUORT_AUTO_TEST_CASE(x) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE_END()
QUORT_AUTO_TEST_CASE(y) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(c)
QUORT_AUTO_TEST_CASE(x) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(d)
QUORT_AUTO_TEST_CASE(x) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE_END()
