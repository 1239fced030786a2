// The time limits at both ends of what the monitor can arm: timeout(0) sets
// none, and the largest one runs as any other.
#include <quort/test/unit_test.hpp>

namespace ut = quort::unit_test;

QUORT_AUTO_TEST_CASE(no_limit, ut::timeout(0)) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_CASE(longest, ut::timeout(2147483647u)) { QUORT_CHECK(true); }
