#ifndef QUORT_TEST_SRC_TEXT_HEX_ESCAPE_HPP
#define QUORT_TEST_SRC_TEXT_HEX_ESCAPE_HPP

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

// The byte's escape \xhh: a backslash, 'x' and two lower-case hexadecimal
// digits. Made without a stream, so that a signal handler can use it too.
struct hex_escape_text {
    char chars[4];
};
hex_escape_text hex_escape(char c);

// Writes the byte's escape, whatever the stream's format.
void write_hex_escape(std::ostream& out, char c);

} // namespace unit_test
} // namespace quort

#endif
