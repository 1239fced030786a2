#ifndef QUORT_TEST_SRC_TEXT_UTF8_HPP
#define QUORT_TEST_SRC_TEXT_UTF8_HPP

#include <quort/test/basic_cstring.hpp>

#include <cstddef>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The length of the valid UTF-8 sequence of two or more bytes that starts at
// text[at], or 0 when there is none: overlong forms, surrogates and values
// past U+10FFFF are not valid. It only reads the text, so a signal handler
// may use it.
std::size_t utf8_multibyte_length(const_string text, std::size_t at);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
