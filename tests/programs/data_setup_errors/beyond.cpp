// A product whose count goes past what 64 bits hold is refused as well,
// however large its sets.
#include <quort/test/unit_test.hpp>

namespace data = quort::unit_test::data;

QUORT_AUTO_TEST_SUITE(big)

QUORT_DATA_TEST_CASE(grid, data::product(data::range(0ull, 18446744073709551615ull), data::values(1, 2)), a, b)
{
    QUORT_CHECK(a < 10u && b > 0);
}

QUORT_AUTO_TEST_SUITE_END()
