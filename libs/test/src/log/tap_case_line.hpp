#ifndef QUORT_TEST_SRC_LOG_TAP_CASE_LINE_HPP
#define QUORT_TEST_SRC_LOG_TAP_CASE_LINE_HPP

#include <quort/test/basic_cstring.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The test line a TAP log writes for the case now running if a signal ends
// the run in it: "not ok", its number and its name. Kept by the formatter as
// the case starts and dropped as it ends; read by the signal-safe entry.
void keep_tap_case_line(std::string line);
void drop_tap_case_line();
// Empty outside a case. Signal-safe.
const_string kept_tap_case_line();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
