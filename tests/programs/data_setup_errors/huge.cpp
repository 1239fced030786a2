// A data test case of more samples than a data test case may have stops
// the program before any sample is made.
#include <quort/test/unit_test.hpp>

namespace data = quort::unit_test::data;

QUORT_AUTO_TEST_CASE(runs_first) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_SUITE(big)

QUORT_DATA_TEST_CASE(r, data::range(0LL, 1000000000000LL), v) { QUORT_CHECK(v >= 0); }

QUORT_AUTO_TEST_SUITE_END()
