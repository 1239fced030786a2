#ifndef QUORT_TEST_SRC_DETAIL_HEX_ESCAPE_HPP
#define QUORT_TEST_SRC_DETAIL_HEX_ESCAPE_HPP

#include <iosfwd>

namespace quort {
namespace unit_test {

// The control characters that texts for people and for XML readers show
// escaped: those below 0x20 other than tab, newline and carriage return.
// No XML document can hold them, in any form.
inline bool is_hidden_control(char c)
{
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

// Writes the byte as \xhh: a backslash, 'x' and two lower-case hexadecimal
// digits, whatever the stream's format.
void write_hex_escape(std::ostream& out, char c);

} // namespace unit_test
} // namespace quort

#endif
