/*
 * Writes values to a log stream in readable form: unprintable characters as hex numbers, null
 * strings as words, wide text as UTF-8 and floating-point numbers in their shortest exact form.
 * The hex and showbase flags set for characters stay on the stream afterwards.
 */
#include <quort/test/detail/value_printing.hpp>

#include <cctype>
#include <charconv>
#include <cstdint>

namespace quort {
namespace test_tools {
namespace tt_detail {

void print_log_value<char>::operator()(std::ostream& ostr, char t) const
{
    // Going through signed char gives the same result whether plain char is signed or not. A
    // newline prints as 0xa, and the byte 0xff becomes -1, which prints as 0xffffffff where int
    // has 32 bits.
    int const v = static_cast<signed char>(t);
    // isprint is undefined for negative values other than EOF.
    if (v >= 0 && std::isprint(v))
        ostr << '\'' << t << '\'';
    else
        ostr << std::hex << std::showbase << v;
}

void print_log_value<unsigned char>::operator()(std::ostream& ostr, unsigned char t) const
{
    // As an int the value prints as a number; the stream would write an unsigned char as a
    // character.
    ostr << std::hex << std::showbase << static_cast<int>(t);
}

void print_log_value<char const*>::operator()(std::ostream& ostr, char const* t) const
{
    if (t)
        ostr << t;
    else
        ostr << "null string";
}

// Wide characters are written as UTF-8, whatever the locale; a value that is
// no Unicode scalar shows as '?'.
void print_log_value<wchar_t const*>::operator()(std::ostream& ostr, wchar_t const* t) const
{
    if (!t) {
        ostr << "null string";
        return;
    }
    std::string text;
    for (; *t; ++t) {
        // A negative wchar_t turns into a huge unsigned value and ends up as '?'.
        auto const c = static_cast<std::uint32_t>(*t);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            // U+00E9 gives C3 A9: the top bits go into the lead byte, the low six into the next.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
            // U+20AC gives E2 82 AC. Surrogates are kept out of this branch, so where wchar_t has
            // 16 bits each half of a pair shows as '?'.
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0x10000 && c < 0x110000) {
            // U+1F600 gives F0 9F 98 80.
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += '?';
        }
    }
    ostr << text;
}

namespace {

template <typename FPT>
void print_shortest_impl(std::ostream& ostr, FPT v)
{
    // Room for the longest shortest form of long double.
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same value, so
    // 0.1f gives 0.1, whatever the stream's precision or locale. It adds no terminator, hence the
    // string built up to res.ptr.
    std::to_chars_result const res = std::to_chars(buf, buf + sizeof buf, v);
    ostr << std::string(buf, res.ptr);
}

} // namespace

void print_shortest(std::ostream& ostr, float v) { print_shortest_impl(ostr, v); }
void print_shortest(std::ostream& ostr, double v) { print_shortest_impl(ostr, v); }
void print_shortest(std::ostream& ostr, long double v) { print_shortest_impl(ostr, v); }

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
