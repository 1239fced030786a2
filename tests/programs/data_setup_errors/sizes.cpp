// A zip of data sets of different sizes stops the program before any case
// runs, naming the case by its path and the sizes.
#include <quort/test/unit_test.hpp>

namespace data = quort::unit_test::data;

QUORT_AUTO_TEST_CASE(runs_first) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_SUITE(tables)

QUORT_DATA_TEST_CASE(pairs, data::zip(data::values(1, 2, 3), data::values(4, 5)), a, b) { QUORT_CHECK(a < b); }

QUORT_AUTO_TEST_SUITE_END()
