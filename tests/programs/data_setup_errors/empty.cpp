// A data set without a value stops the program before any case runs.
#include <quort/test/unit_test.hpp>

#include <vector>

namespace {

std::vector<int> const s_none;

} // namespace

QUORT_DATA_TEST_CASE(empty_table, s_none, v) { QUORT_CHECK(v > 0); }
