#include "text/xml_text.hpp"

#include "text/hex_escape.hpp"

#include <cstddef>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

void write_byte_escape(byte_sink& out, char byte)
{
    hex_escape_text const text = hex_escape(byte);
    out.put(const_string(text.chars, text.chars + sizeof text.chars));
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence of two or more bytes that starts
// text[at], or 0 when there is none. The first continuation byte's range
// depends on the lead byte, which rules out overlong forms, surrogates and
// values past U+10FFFF.
std::size_t multibyte_length(const_string text, std::size_t at)
{
    auto const byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    unsigned char const lead = byte(0);

    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }

    if (text.size() - at < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!is_continuation(byte(i)))
            return 0;

    // U+FFFE and U+FFFF are no XML characters.
    if (lead == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE)
        return 0;
    return length;
}

void write_ascii(byte_sink& out, char c, xml_place where)
{
    switch (c) {
        case '<': out.put("&lt;"); return;
        case '>': out.put("&gt;"); return;
        case '&': out.put("&amp;"); return;
        case '\'': out.put("&apos;"); return;
        case '"': out.put("&quot;"); return;
        case '\r': out.put("&#13;"); return;
        case '\n':
            if (where == xml_place::attribute) {
                out.put("&#10;");
                return;
            }
            break;
        case '\t':
            if (where == xml_place::attribute) {
                out.put("&#9;");
                return;
            }
            break;
        default:
            if (is_hidden_control(c)) {
                write_byte_escape(out, c);
                return;
            }
            break;
    }
    out.put(c);
}

} // namespace

void write_xml_text(byte_sink& out, const_string text, xml_place where)
{
    std::size_t at = 0;
    while (at < text.size()) {
        auto const lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            write_ascii(out, text[at], where);
            ++at;
            continue;
        }
        std::size_t const length = multibyte_length(text, at);
        if (length == 0) {
            write_byte_escape(out, text[at]);
            ++at;
            continue;
        }
        out.put(const_string(text.begin() + at, text.begin() + at + length));
        at += length;
    }
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
