/*
 * Turns arbitrary bytes into one quoted JSON string in a single pass from left to right. Bytes
 * below 0x80 go through write_ascii one at a time, and a valid multibyte sequence is copied whole.
 * A byte that starts no such sequence is escaped alone.
 */
#include "text/json_text.hpp"

#include "text/utf8.hpp"

#include <cstddef>
#include <ostream>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

void write_byte_escape(std::ostream& out, char c)
{
    static char const digits[] = "0123456789abcdef";
    // Unsigned, so that both indexes stay within 0 to 15: 0x1f gives the digits 1 and f.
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
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            write_ascii(out, text[at]);
            ++at;
            continue;
        }
        std::size_t const length = utf8_multibyte_length(text, at);
        if (length == 0) {
            write_byte_escape(out, text[at]);
            ++at;
            continue;
        }
        out.write(text.begin() + at, static_cast<std::streamsize>(length));
        at += length;
    }
    out.put('"');
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
