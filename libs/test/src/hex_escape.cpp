/*
 * Writes one byte as a backslash, an x and two lower-case hex digits, so a newline becomes \x0a.
 */
#include "detail/hex_escape.hpp"

#include <ostream>

namespace quort {
namespace unit_test {

void write_hex_escape(std::ostream& out, char c)
{
    static char const digits[] = "0123456789abcdef";
    // Where char is signed, a byte such as 0xff would otherwise be negative and index outside
    // digits.
    auto const byte = static_cast<unsigned char>(c);
    char const text[] = {'\\', 'x', digits[byte >> 4], digits[byte & 0xf]};
    out.write(text, sizeof text);
}

} // namespace unit_test
} // namespace quort
