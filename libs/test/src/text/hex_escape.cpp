/*
 * Spells a byte as four characters in a fixed-size array, which the stream variant writes as raw
 * bytes.
 */
#include "text/hex_escape.hpp"

#include <ostream>

namespace quort {
namespace unit_test {

hex_escape_text hex_escape(char c)
{
    static char const digits[] = "0123456789abcdef";
    // A negative char would otherwise index before the table.
    auto const byte = static_cast<unsigned char>(c);
    return {{'\\', 'x', digits[byte >> 4], digits[byte & 0xf]}};
}

void write_hex_escape(std::ostream& out, char c)
{
    hex_escape_text const text = hex_escape(c);
    out.write(text.chars, sizeof text.chars);
}

} // namespace unit_test
} // namespace quort
