// Five cases, which three shards share: case k of the run goes to shard
// k mod 3.
#include <quort/test/unit_test.hpp>

QUORT_AUTO_TEST_CASE(one) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_SUITE(suite)
QUORT_AUTO_TEST_CASE(two) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_CASE(three) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_CASE(four) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(five) { QUORT_CHECK(true); }
