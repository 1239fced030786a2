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

// The walk every escape of text takes: ascii(c) for each byte below 0x80,
// sequence(piece) for each valid sequence of two or more bytes, and
// stray(c) for every other byte. sequence returns false for a sequence the
// escape cannot carry, whose lead byte then goes to stray and the walk goes
// on at the next byte. Signal-safe as long as the three calls are.
template <typename Ascii, typename Sequence, typename Stray>
void walk_utf8(const_string text, Ascii const& ascii, Sequence const& sequence, Stray const& stray)
{
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ascii(text[at]);
            ++at;
            continue;
        }
        std::size_t const length = utf8_multibyte_length(text, at);
        if (length == 0 || !sequence(const_string(text.begin() + at, text.begin() + at + length))) {
            stray(text[at]);
            ++at;
            continue;
        }
        at += length;
    }
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
