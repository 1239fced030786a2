// Ranges at the limits of their types give exactly their values, each
// written by its case.
#include <quort/test/unit_test.hpp>

#include <climits>

namespace data = quort::unit_test::data;

QUORT_DATA_TEST_CASE(near_the_top, data::range(2147483600, 2147483647, 30), v) { QUORT_MESSAGE(v); }

QUORT_DATA_TEST_CASE(across_zero, data::range(-2000000000, 2000000000, 1500000000), v) { QUORT_MESSAGE(v); }

QUORT_DATA_TEST_CASE(down_to_the_bottom, data::range(-2147483640, INT_MIN, -5), v) { QUORT_MESSAGE(v); }

QUORT_DATA_TEST_CASE(unsigned_top, data::range(18446744073709551610ull, 18446744073709551615ull, 4), v)
{
    QUORT_MESSAGE(v);
}

QUORT_DATA_TEST_CASE(unsigned_down, data::range(10u, 0u, -4), v) { QUORT_MESSAGE(v); }
