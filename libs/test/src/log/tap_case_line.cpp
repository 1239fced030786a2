#include "log/tap_case_line.hpp"

#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

std::string s_line;

} // namespace

void keep_tap_case_line(std::string line) { s_line = std::move(line); }

// Keeps the storage, so the next case's line usually needs no allocation.
void drop_tap_case_line() { s_line.clear(); }

const_string kept_tap_case_line() { return const_string(s_line.data(), s_line.data() + s_line.size()); }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
