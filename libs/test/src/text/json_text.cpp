/*
 * Writes bytes as a JSON string by way of the shared UTF-8 walk, which sorts them into ASCII,
 * valid longer sequences and stray bytes, each with its own way of being written.
 */
#include "text/json_text.hpp"

#include "text/utf8.hpp"

#include <ostream>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

void write_byte_escape(std::ostream& out, char c)
{
    static char const digits[] = "0123456789abcdef";
    // Where char is signed, a byte from 0x80 up would otherwise give a negative index; as
    // unsigned, 0xe9 gives the digits e and 9.
    auto const byte = static_cast<unsigned char>(c);
    char const escape[] = {'\\', 'u', '0', '0', digits[byte >> 4], digits[byte & 0xf]};
    out.write(escape, sizeof escape);
}

void write_ascii(std::ostream& out, char c)
{
    switch (c) {
        case '"': out << "\\\""; return;
        case '\\': out << "\\\\"; return;
        case '\b': out << "\\b"; return;
        case '\f': out << "\\f"; return;
        case '\n': out << "\\n"; return;
        case '\r': out << "\\r"; return;
        case '\t': out << "\\t"; return;
        default: break;
    }
    if (static_cast<unsigned char>(c) < 0x20)
        write_byte_escape(out, c);
    else
        out.put(c);
}

} // namespace

void write_json_string(std::ostream& out, const_string text)
{
    out.put('"');
    walk_utf8(
        text, [&](char c) { write_ascii(out, c); },
        [&](const_string piece) {
            out.write(piece.begin(), static_cast<std::streamsize>(piece.size()));
            // JSON can carry every valid sequence, so none is turned down.
            return true;
        },
        [&](char c) { write_byte_escape(out, c); });
    out.put('"');
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
