// Data that cannot be made stops the program before any case runs, with the
// exception's text.
#include <quort/test/unit_test.hpp>

#include <stdexcept>
#include <vector>

namespace {

std::vector<int> load_table() { throw std::runtime_error("table.csv: no such file"); }

} // namespace

QUORT_AUTO_TEST_CASE(runs_first) { QUORT_CHECK(true); }

QUORT_DATA_TEST_CASE(from_file, load_table(), v) { QUORT_CHECK(v > 0); }
