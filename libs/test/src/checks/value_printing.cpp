/*
 * Writes values the way check entries show them. Single characters appear quoted or in
 * hexadecimal, null strings as words, and wide strings are turned into UTF-8 before they are
 * written. print_text makes invisible characters visible as escapes, and print_shortest gives
 * floating-point values in as few digits as still identify them.
 */
#include <quort/test/detail/value_printing.hpp>

#include "text/hex_escape.hpp"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace quort {
namespace test_tools {
namespace tt_detail {

void print_log_value<char>::operator()(std::ostream& ostr, char t) const
{
    // Going through signed char gives the same result whether or not plain char is signed. 'A' is
    // written as 'A' in quotes and a newline as 0xa, while the byte 0xFF becomes -1 and shows as
    // 0xffffffff with a 32-bit int.
    int const v = static_cast<signed char>(t);
    // isprint is undefined for negative values other than EOF.
    if (v >= 0 && std::isprint(v))
        ostr << '\'' << t << '\'';
    else
        ostr << std::hex << std::showbase << v;
}

void print_log_value<signed char>::operator()(std::ostream& ostr, signed char t) const
{
    print_log_value<char>()(ostr, static_cast<char>(t));
}

void print_log_value<unsigned char>::operator()(std::ostream& ostr, unsigned char t) const
{
    // Without the cast the stream would write a character; 65 is to show as 0x41.
    ostr << std::hex << std::showbase << static_cast<int>(t);
}

void print_log_value<char const*>::operator()(std::ostream& ostr, char const* t) const
{
    if (t)
        ostr << t;
    else
        ostr << "null string";
}

void print_log_value<signed char const*>::operator()(std::ostream& ostr, signed char const* t) const
{
    // The cast makes the stream write the address; it would otherwise read the bytes as a
    // null-terminated string.
    ostr << static_cast<void const*>(t);
}

void print_log_value<unsigned char const*>::operator()(std::ostream& ostr, unsigned char const* t) const
{
    ostr << static_cast<void const*>(t);
}

namespace {

// Wide characters are written as UTF-8, whatever the locale; a value that is
// no Unicode scalar shows as '?'.
std::string utf8_text(std::wstring_view wide)
{
    std::string text;
    for (wchar_t const w : wide) {
        // A negative wchar_t becomes a very large number here and so ends up as '?'.
        auto const c = static_cast<std::uint32_t>(w);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
            // For example 0x20AC gives the bytes E2 82 AC. The surrogates 0xD800 to 0xDFFF are
            // kept out of this branch and fall through to '?'.
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0x10000 && c < 0x110000) {
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += '?';
        }
    }
    return text;
}

} // namespace

void print_log_value<wchar_t const*>::operator()(std::ostream& ostr, wchar_t const* t) const
{
    if (t)
        ostr << utf8_text(t);
    else
        ostr << "null string";
}

// DEL is as invisible as the characters below 0x20, and char shows it in
// hexadecimal too.
void print_text(std::ostream& ostr, std::string_view text)
{
    // Start of the run not yet written. For "ab", DEL, "c" the loop writes "ab" and the escape and
    // sets plain to 3; the write after the loop adds "c".
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (!unit_test::is_hidden_control(c) && c != '\x7f')
            continue;
        ostr.write(text.data() + plain, static_cast<std::streamsize>(i - plain));
        unit_test::write_hex_escape(ostr, c);
        plain = i + 1;
    }
    ostr.write(text.data() + plain, static_cast<std::streamsize>(text.size() - plain));
}

void print_text(std::ostream& ostr, std::wstring_view text) { print_text(ostr, utf8_text(text)); }

namespace {

template <typename FPT>
void print_shortest_impl(std::ostream& ostr, FPT v)
{
    // Room for the longest shortest form of long double.
    char buf[64];
    // Without a format or precision, to_chars gives the shortest text that reads back as the same
    // value, whatever the locale or the stream's precision. It adds no terminating null, hence the
    // use of res.ptr.
    std::to_chars_result const res = std::to_chars(buf, buf + sizeof buf, v);
    ostr << std::string(buf, res.ptr);
}

} // namespace

// Each type needs its own overload: 0.1f is written as 0.1, but widened to double first it would
// come out as 0.10000000149011612.
void print_shortest(std::ostream& ostr, float v) { print_shortest_impl(ostr, v); }
void print_shortest(std::ostream& ostr, double v) { print_shortest_impl(ostr, v); }
void print_shortest(std::ostream& ostr, long double v) { print_shortest_impl(ostr, v); }

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
