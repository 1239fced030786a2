// write_xml_text of any bytes, in every escaping: the result is UTF-8 made
// only of XML characters, with no markup but the references it writes, and
// undoing those references gives the input back with each byte that XML
// cannot carry written as \xhh.
#include "fuzz_input.hpp"

#include "text/xml_text.hpp"

#include "../support/string_sink.hpp"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using quort::unit_test::ut_detail::xml_escaping;
using quort_fuzz::require;

// Reads the UTF-8 sequence at text[at] into code and moves past it; false,
// moving nowhere, when there is no valid sequence there.
bool next_code_point(std::string const& text, std::size_t& at, char32_t& code)
{
    auto const byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char const lead = byte(at);
    std::size_t const length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size())
        return false;
    code = length == 1 ? lead : static_cast<char32_t>(lead & (0x7F >> length));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (byte(at + i) & 0x3Fu);
    }
    char32_t const smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    at += length;
    return true;
}

bool is_xml_char(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Checks the output and returns it with its references undone.
std::string check_and_undo(std::string const& out, xml_escaping how)
{
    static char const* const references[][2] = {{"&lt;", "<"},    {"&gt;", ">"},   {"&amp;", "&"},  {"&apos;", "'"},
                                                {"&quot;", "\""}, {"&#13;", "\r"}, {"&#10;", "\n"}, {"&#9;", "\t"}};
    std::string undone;
    for (std::size_t at = 0; at < out.size();) {
        if (out[at] == '&') {
            bool known = false;
            for (auto const& r : references) {
                std::size_t const n = std::strlen(r[0]);
                if (out.compare(at, n, r[0]) == 0) {
                    undone += r[1];
                    at += n;
                    known = true;
                    break;
                }
            }
            require(known, "every ampersand starts a reference");
            continue;
        }
        std::size_t const start = at;
        char32_t c = 0;
        require(next_code_point(out, at, c), "the output is UTF-8");
        require(is_xml_char(c), "only XML characters are written");
        require(c != '<' && c != '>' && c != '"' && c != '\'', "no special character is left raw");
        require(how == xml_escaping::raw_whitespace || c != '\r', "no raw carriage return but when asked for");
        require(how != xml_escaping::attribute || (c != '\n' && c != '\t'), "attributes keep no raw line end or tab");
        undone.append(out, start, at - start);
    }
    return undone;
}

// The text with each byte that starts no XML character as \xhh.
std::string visible(std::string const& text)
{
    std::string result;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t const start = at;
        char32_t c = 0;
        if (next_code_point(text, at, c) && is_xml_char(c)) {
            result.append(text, start, at - start);
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(text[start])));
        result += hex;
        at = start + 1;
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string const input(reinterpret_cast<char const*>(data), size);
    std::string const expected = visible(input);
    for (xml_escaping const how : {xml_escaping::content, xml_escaping::attribute, xml_escaping::raw_whitespace}) {
        quort_tests::string_sink out;
        quort::unit_test::ut_detail::write_xml_text(out, quort::unit_test::const_string(input), how);
        require(check_and_undo(out.text(), how) == expected,
                "undoing the references gives the input back, what XML cannot carry as \\xhh");
    }
    return 0;
}
