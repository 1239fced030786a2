#ifndef QUORT_TEST_SRC_TEXT_JSON_TEXT_HPP
#define QUORT_TEST_SRC_TEXT_JSON_TEXT_HPP

#include <quort/test/basic_cstring.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Writes any bytes as a JSON string, quotes included:
// - '"' and '\' after a '\';
// - the control characters below 0x20 as \b, \f, \n, \r, \t or \u00hh;
// - valid UTF-8 as it is;
// - each byte that is not part of valid UTF-8 as \u00hh of the byte.
// The hexadecimal digits are lower-case. Since the characters U+0080 to
// U+00FF themselves are written in UTF-8, every \u00hh stands for the byte
// hh, and the bytes can be read back exactly.
void write_json_string(std::ostream& out, const_string text);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
