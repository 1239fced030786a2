// A time limit longer than the monitor can arm: the program stops before any
// test case runs, instead of running the case with no limit at all.
#include <quort/test/unit_test.hpp>

namespace ut = quort::unit_test;

QUORT_AUTO_TEST_CASE(runs_first) { QUORT_ERROR("a case runs"); }

QUORT_AUTO_TEST_SUITE(slow)
QUORT_AUTO_TEST_CASE(forever, ut::timeout(3000000000u)) { QUORT_ERROR("a case runs"); }
QUORT_AUTO_TEST_SUITE_END()
