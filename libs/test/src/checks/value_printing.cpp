/*
 * Turns values into the text that messages show. Single characters, strings and pointers have
 * printers of their own, wide text goes through UTF-8, and floating-point values are written in
 * their shortest exact form. Printers that need a text of their own borrow a stream from a
 * per-thread stack, which value_text_builder takes on construction and gives back on destruction.
 * Operands whose differences would be invisible can be quoted with escapes.
 */
#include <quort/test/detail/value_printing.hpp>

#include <quort/test/detail/operand_view.hpp>

#include "text/hex_escape.hpp"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quort {
namespace test_tools {
namespace tt_detail {

// 'A' is shown in quotes and a newline as 0xa. The value passes through signed char, so a byte
// above 0x7F is negative on every platform. The hexadecimal flags stay set on the stream
// afterwards.
void print_log_value<char>::operator()(std::ostream& ostr, char t) const
{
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
    // Without the cast to int the stream would write the character itself; 'A' comes out as 0x41.
    ostr << std::hex << std::showbase << static_cast<int>(t);
}

void print_log_value<char const*>::operator()(std::ostream& ostr, char const* t) const
{
    // Inserting a null char pointer into a stream is undefined, hence the separate text.
    if (t)
        ostr << t;
    else
        ostr << "null string";
}

void print_log_value<signed char const*>::operator()(std::ostream& ostr, signed char const* t) const
{
    // As a signed char pointer it would be printed as a string, up to a terminator that need not
    // be there; the cast prints the address.
    ostr << static_cast<void const*>(t);
}

void print_log_value<unsigned char const*>::operator()(std::ostream& ostr, unsigned char const* t) const
{
    ostr << static_cast<void const*>(t);
}

namespace {

// The streams of the calling thread, one for each depth of printers that
// print values of their own.
struct value_streams {
    // Held by pointer so that growing the vector leaves the streams in place: outer printers still
    // hold references to theirs.
    std::vector<std::unique_ptr<std::ostringstream>> streams;
    // The number of streams in use, which are those at indexes below it.
    std::size_t depth = 0;
};

thread_local value_streams streams_of_thread;

std::ostream& take_value_stream()
{
    value_streams& own = streams_of_thread;
    if (own.depth == own.streams.size())
        own.streams.push_back(std::make_unique<std::ostringstream>());
    std::ostringstream& ostr = *own.streams[own.depth];
    ++own.depth;
    // What a fresh stream would have.
    ostr.str(std::string());
    ostr.clear();
    // Needed because a reused stream keeps what the last printer set, such as the hexadecimal
    // flags of the char printer.
    ostr.flags(std::ios_base::skipws | std::ios_base::dec);
    ostr.fill(ostr.widen(' '));
    ostr.width(0);
    ostr.precision(6);
    return ostr;
}

} // namespace

value_text_builder::value_text_builder() : m_stream(take_value_stream()) {}

// Gives back the topmost stream, so builders must end in the reverse order of their creation and
// on the thread that made them. A nested builder takes index 1 while the outer one holds index 0,
// and its end brings depth back to 1.
value_text_builder::~value_text_builder() { --streams_of_thread.depth; }

std::string value_text_builder::text() const { return static_cast<std::ostringstream&>(m_stream).str(); }

#define QUORT_VALUE_TEXT_IN_LIBRARY_(T)                                                                                \
    template std::string text_at<T>(void const*);                                                                      \
    template bool chars_at<T>(void const*, std::string&);
QUORT_VALUE_TEXT_LIBRARY_TYPES_(QUORT_VALUE_TEXT_IN_LIBRARY_)
#undef QUORT_VALUE_TEXT_IN_LIBRARY_

std::string utf8_text(std::wstring_view wide)
{
    std::string text;
    for (wchar_t const w : wide) {
        // Each wchar_t is taken as a whole code point. A negative one becomes a huge unsigned
        // value and ends up as '?'.
        auto const c = static_cast<std::uint32_t>(w);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
            // 0x20AC gives the bytes E2 82 AC. The range 0xD800 to 0xDFFF is kept out because
            // surrogates have no valid UTF-8 form.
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
    // Start of the run not yet written. For 'a', 0x01, 'b' the loop writes "a" and the escape,
    // moves this to 2, and the write after the loop adds "b".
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

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Without the cast, bytes above 0x7F would be negative where char is signed, and all UTF-8 text
// beyond ASCII would count as control characters.
bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; }

// Empty text and blanks at either end count as hidden, blanks inside only if they are control
// characters such as a tab. The test for empty comes first because front() and back() need a
// character.
bool hides_in_plain(std::string_view text)
{
    if (text.empty() || is_blank(text.front()) || is_blank(text.back()))
        return true;
    for (char const c : text)
        if (is_control(c))
            return true;
    return false;
}

} // namespace

std::string quoted_text(std::string_view text)
{
    std::string q = "\"";
    for (char const c : text) {
        switch (c) {
            case '"': q += "\\\""; break;
            case '\\': q += "\\\\"; break;
            case '\a': q += "\\a"; break;
            case '\b': q += "\\b"; break;
            case '\t': q += "\\t"; break;
            case '\n': q += "\\n"; break;
            case '\v': q += "\\v"; break;
            case '\f': q += "\\f"; break;
            case '\r': q += "\\r"; break;
            default:
                // Bytes of 0x80 and above are not control characters here, so UTF-8 text stays
                // readable between the quotes.
                if (is_control(c)) {
                    unit_test::hex_escape_text const escape = unit_test::hex_escape(c);
                    q.append(escape.chars, sizeof escape.chars);
                } else {
                    q += c;
                }
        }
    }
    return q + '"';
}

void quote_hidden_texts(std::string_view left, std::string_view right, std::string& left_quoted,
                        std::string& right_quoted)
{
    // One hidden text is enough to quote both, so that the two are shown in the same form. When
    // neither needs it the output strings are left as they were.
    if (!hides_in_plain(left) && !hides_in_plain(right))
        return;
    left_quoted = quoted_text(left);
    right_quoted = quoted_text(right);
}

namespace {

template <typename FPT>
void print_shortest_impl(std::ostream& ostr, FPT v)
{
    // Room for the longest shortest form of long double.
    char buf[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same value,
    // whatever the stream's precision is. It adds no terminator, so res.ptr marks the end.
    std::to_chars_result const res = std::to_chars(buf, buf + sizeof buf, v);
    ostr << std::string(buf, res.ptr);
}

} // namespace

// Each type needs its own overload: 0.1f prints as 0.1, but widened to double it would print as
// 0.10000000149011612.
void print_shortest(std::ostream& ostr, float v) { print_shortest_impl(ostr, v); }
void print_shortest(std::ostream& ostr, double v) { print_shortest_impl(ostr, v); }
void print_shortest(std::ostream& ostr, long double v) { print_shortest_impl(ostr, v); }

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
