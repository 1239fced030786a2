/*
 * Checks how values are turned into the text shown in messages, from single characters to nested
 * containers. Most tests print through printed, which gives a value a new stream of its own. The
 * value_text tests call it again and again, after printers that spoil the format, nest or throw,
 * to show that one value's text does not affect the next. The last tests cover the helpers for
 * comparisons: text in the common type, quotes where plain text would hide a difference, and
 * reading strings of several kinds.
 */
#include <quort/test/test_tools.hpp>

#include <gtest/gtest.h>

#include <array>
#include <iomanip>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using namespace quort::test_tools;
using namespace quort::test_tools::tt_detail;

namespace {

template <typename T>
std::string printed(T const& v)
{
    std::ostringstream os;
    print_value(os, v);
    return os.str();
}

// It has no stream operator and cannot be iterated, so the printing has to fall back to its
// placeholder.
struct opaque {};
// The underlying type is a character type, and the value must still come out as the number 2.
enum class colour : unsigned char { red = 2 };

// Leaves the stream as a careless printer would: every part of its format
// changed, and its state failed.
struct careless {};
std::ostream& operator<<(std::ostream& os, careless)
{
    // Base, prefix and capitals together make 255 read 0XFF.
    os << std::hex << std::showbase << std::uppercase << std::setfill('*') << std::setprecision(2) << std::left << 255;
    // The width is set after the output because inserting a number resets it to zero; set here, it
    // is still pending for whoever writes next. The fail bit would then make later insertions
    // write nothing.
    os.width(9);
    os.setstate(std::ios_base::failbit);
    return os;
}

// Prints a value of its own while printing.
struct nested {
    int inner;
};
// The call to value_text comes while an outer one may be under way, so the two must not share
// their text. For inner 1 the inner call gives 1.5 and the whole reads [1.5].
std::ostream& operator<<(std::ostream& os, nested n) { return os << "[" << value_text(n.inner + 0.5) << "]"; }

struct throwing {};
std::ostream& operator<<(std::ostream& os, throwing)
{
    // Something is written before the throw, so there is a partial text that could leak into the
    // next value.
    os << "half";
    throw std::runtime_error("cannot print");
}

} // namespace

TEST(print_log_value, characters)
{
    EXPECT_EQ(printed('a'), "'a'");
    EXPECT_EQ(printed(' '), "' '");
    // Printable characters are quoted and the others shown as hexadecimal numbers. Zero reads "0"
    // because a stream adds no 0x prefix to zero.
    EXPECT_EQ(printed('\7'), "0x7");
    EXPECT_EQ(printed('\0'), "0");
    // A negative char is widened to int with its sign: 0x80 is -128, which in 32 bits is ffffff80.
    // An unsigned char stays positive, so 255 below is plain 0xff, and it is shown as a number
    // even where it is printable.
    EXPECT_EQ(printed(static_cast<char>(0x80)), "0xffffff80");
    EXPECT_EQ(printed(static_cast<unsigned char>(65)), "0x41");
    EXPECT_EQ(printed(static_cast<unsigned char>(255)), "0xff");
}

TEST(print_log_value, a_non_printable_character_leaves_the_stream_in_hexadecimal)
{
    std::ostringstream os;
    // The printer is called directly here, and its hexadecimal format with prefix stays on the
    // stream, so 255 follows as 0xff. The pair row further down shows the opposite for pairs:
    // (0x1, 255).
    print_log_value<char>()(os, '\1');
    os << ' ' << 255;
    EXPECT_EQ(os.str(), "0x1 0xff");
}

TEST(print_log_value, strings)
{
    // The pointers are typed variables because a bare nullptr takes another path and prints as
    // "nullptr".
    char const* null = nullptr;
    wchar_t const* wnull = nullptr;
    EXPECT_EQ(printed(null), "null string");
    EXPECT_EQ(printed(""), "");
    EXPECT_EQ(printed("abc"), "abc");
    EXPECT_EQ(printed(wnull), "null string");
    // Wide text comes out as UTF-8: U+00E9 takes the two bytes c3 a9 and U+20AC the three bytes e2
    // 82 ac.
    EXPECT_EQ(printed(L"w\u00e9\u20ac"), "w\xc3\xa9\xe2\x82\xac");
}

TEST(print_log_value, floating_values_read_back_as_themselves)
{
    EXPECT_EQ(printed(1.7), "1.7");
    // The float is printed with the digits a float needs. As a double it would show a long tail,
    // which the compared_text test below relies on.
    EXPECT_EQ(printed(0.1f), "0.1");
    EXPECT_EQ(printed(100.0), "100");
    EXPECT_EQ(printed(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(printed(1e300), "1e+300");
    // These two are neighbouring doubles. Printed with too few digits both would read 1, and a
    // failed comparison would show equal texts.
    EXPECT_NE(printed(1.0), printed(1.0 + std::numeric_limits<double>::epsilon()));
    EXPECT_EQ(printed(1.5L), "1.5");
}

TEST(print_log_value, other_types_use_their_stream_operator_or_a_placeholder)
{
    EXPECT_EQ(printed(42), "42");
    EXPECT_EQ(printed(std::string("s")), "s");
    EXPECT_EQ(printed(colour::red), "2");
    EXPECT_EQ(printed(opaque()), "<unprintable>");
}

namespace {

std::string address_of(void const* p)
{
    std::ostringstream os;
    os << p;
    return os.str();
}

enum plain_enum { plain_three = 3 };
// Unlike a plain char, an enumerator on char is shown as its number, so letter::a is expected as
// 97 and not 'a'.
enum class letter : char { a = 'a' };

// Walked with begin() and end(), and nothing else to print it by.
struct three_digits {
    int values[3];
    int const* begin() const { return values; }
    int const* end() const { return values + 3; }
};

std::vector<int> counting(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(print_log_value, values_users_compare)
{
    unsigned char bytes[] = "hi";
    // There is no terminating zero, so reading this as a string would run past its end. That is
    // why pointers to signed and unsigned char are expected as addresses.
    unsigned char unterminated[2] = {'h', 'i'};
    signed char signed_bytes[] = "hi";
    unsigned char* up = bytes;
    unsigned char const* ucp = unterminated;
    signed char* sp = signed_bytes;
    signed char const* scp = signed_bytes;
    struct row {
        char const* what;
        std::string text;
        // The std::string rows with a NUL pass a length, since the constructor would otherwise
        // stop at the zero. Control characters become \x and two digits, except tab, newline and
        // return, which stay as they are. The two long rows fix the limit from both sides: 32
        // elements are shown whole and a 33rd becomes "...".
        std::string expected;
    } const rows[] = {
        {"unsigned char*", printed(up), address_of(bytes)},
        {"unsigned char const*, no terminating zero", printed(ucp), address_of(unterminated)},
        {"signed char*", printed(sp), address_of(signed_bytes)},
        {"signed char const*", printed(scp), address_of(signed_bytes)},
        {"printable signed char", printed(static_cast<signed char>('a')), "'a'"},
        {"signed char BEL", printed(static_cast<signed char>(7)), "0x7"},
        {"signed char zero", printed(static_cast<signed char>(0)), "0"},
        {"negative signed char", printed(static_cast<signed char>(-128)), "0xffffff80"},
        {"string with NUL", printed(std::string("a\0b", 3)), "a\\x00b"},
        {"string without controls", printed(std::string("plain <text> \xc3\xa9")), "plain <text> \xc3\xa9"},
        {"string with tab, newline, return", printed(std::string("t\tn\nr\r")), "t\tn\nr\r"},
        {"string with BEL, ESC, US, DEL", printed(std::string("\a\x1b\x1f\x7f")), "\\x07\\x1b\\x1f\\x7f"},
        {"string_view with NUL", printed(std::string_view("a\0c", 3)), "a\\x00c"},
        {"wide string with NUL", printed(std::wstring(L"a\0\u00e9", 3)), "a\\x00\xc3\xa9"},
        {"vector", printed(std::vector<int>{1, 2, 3}), "{1, 2, 3}"},
        {"empty vector", printed(std::vector<int>()), "{}"},
        {"32 elements, all shown", printed(counting(32)),
         "{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, "
         "29, 30, 31}"},
        {"33 elements, cut after 32", printed(counting(33)),
         "{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, "
         "29, 30, 31, ...}"},
        {"map", printed(std::map<int, std::string>{{1, "one"}, {2, "two"}}), "{(1, one), (2, two)}"},
        {"array of char", printed(std::array<char, 2>{{'a', '\1'}}), "{'a', 0x1}"},
        {"list of strings", printed(std::list<std::string>{"x", std::string("\0", 1)}), "{x, \\x00}"},
        {"nested vectors", printed(std::vector<std::vector<int>>{{1}, {}, {2, 3}}), "{{1}, {}, {2, 3}}"},
        {"container of the user's", printed(three_digits{{4, 5, 6}}), "{4, 5, 6}"},
        {"pair", printed(std::make_pair(1, 2)), "(1, 2)"},
        {"pair, hexadecimal first", printed(std::make_pair('\1', 255)), "(0x1, 255)"},
        {"tuple", printed(std::make_tuple(1, 2, 3)), "(1, 2, 3)"},
        {"tuple of strings and vectors", printed(std::make_tuple(std::string("s"), std::vector<int>{1})), "(s, {1})"},
        {"empty tuple", printed(std::tuple<>()), "()"},
        {"optional", printed(std::optional<int>(5)), "5"},
        {"empty optional", printed(std::optional<int>()), "nullopt"},
        {"optional vector", printed(std::optional<std::vector<int>>(std::vector<int>{1, 2})), "{1, 2}"},
        {"unscoped enum", printed(plain_three), "3"},
        {"enum of char", printed(letter::a), "97"},
        {"nullptr", printed(nullptr), "nullptr"},
        {"vector of unprintables", printed(std::vector<opaque>(2)), "{<unprintable>, <unprintable>}"},
    };
    for (row const& r : rows)
        EXPECT_EQ(r.text, r.expected) << r.what;
}

TEST(value_text, each_value_reads_as_in_a_fresh_stream_whatever_the_one_before_left)
{
    // Each row after the first follows a printer that changed the format.
    struct row {
        char const* what;
        // A function and not a finished string, so the value is printed inside the loop, right
        // after the careless printer. Texts stored in the array would all have been made before
        // the loop began.
        std::string (*text)();
        std::string expected;
    };
    row const rows[] = {
        {"int", [] { return value_text(255); }, "255"},
        {"double", [] { return value_text(3.14159); }, "3.14159"},
        {"long double", [] { return value_text(1.5L); }, "1.5"},
        {"string", [] { return value_text(std::string("ab")); }, "ab"},
        {"pair", [] { return value_text(std::make_pair(10, 'x')); }, "(10, 'x')"},
        {"vector",
         [] {
             return value_text(std::vector<int>{16, 17});
         },
         "{16, 17}"},
        {"pointer", [] { return value_text(static_cast<void const*>(nullptr)); },
         printed(static_cast<void const*>(nullptr))},
    };
    for (row const& r : rows) {
        // The same text is expected each time round, so the careless printer must not meet its own
        // leftovers either. What it wrote before setting the fail bit has to survive.
        EXPECT_EQ(value_text(careless{}), "0XFF") << r.what;
        EXPECT_EQ(r.text(), r.expected) << r.what;
    }
}

TEST(value_text, a_printer_that_prints_a_value_itself_keeps_its_own_text)
{
    EXPECT_EQ(value_text(nested{1}), "[1.5]");
    // Two levels are at work here: the vector's text is under way while each element asks for the
    // text of its own number.
    EXPECT_EQ(value_text(std::vector<nested>{{1}, {2}}), "{[1.5], [2.5]}");
    EXPECT_EQ(value_text(7), "7");
}

TEST(value_text, a_printer_that_throws_leaves_the_next_values_whole)
{
    // Repeated, so that a state left by one throw would show in a later round. The exception must
    // reach the caller, and the next value, itself a nested print, must not begin with "half".
    for (int i = 0; i < 3; ++i) {
        EXPECT_THROW(value_text(throwing{}), std::runtime_error);
        EXPECT_EQ(value_text(nested{i}), "[" + std::to_string(i) + ".5]");
    }
}

TEST(compared_text, floating_values_show_in_the_type_compared_in)
{
    // The float nearest 0.1 is not the double nearest 0.1, and widening it exposes the difference.
    // Printed as a float it would read 0.1, and a failed comparison with the double 0.1 would show
    // the same text twice.
    EXPECT_EQ(compared_text<double>(0.1f), "0.10000000149011612");
    EXPECT_EQ(compared_text<double>(0.1), "0.1");
    EXPECT_EQ(compared_text<long double>(0.5), "0.5");
    // The int is converted to double first and must still be written out in full, not as 1e+08.
    EXPECT_EQ(compared_text<double>(100000000), "100000000");
    EXPECT_NE(compared_text<double>(0.1f), compared_text<double>(0.1));
}

TEST(quote_hidden_texts, quotes_both_when_either_plain_form_hides_part_of_it)
{
    struct row {
        std::string_view l, r;
        // Both expected texts are empty where plain text hides nothing, as for "a b" with "a c" or
        // an accented letter with "e". One side with an outer space, a control character or no
        // text at all is enough to get both quoted, as with "tab\t" and "x".
        char const* lq;
        char const* rq;
    };
    using namespace std::string_view_literals;
    row const rows[] = {
        {" b ", " b", R"(" b ")", R"(" b")"},
        {"", " ", R"("")", R"(" ")"},
        {"tab\t", "x", R"("tab\t")", R"("x")"},
        {"a\0b"sv, "a", R"("a\x00b")", R"("a")"},
        {"say \"hi\"\\", "\x7f", R"("say \"hi\"\\")", R"("\x7f")"},
        {"\a\b\f\v\r\n", "x", R"("\a\b\f\v\r\n")", R"("x")"},
        {"a b", "a c", "", ""},
        {"\xc3\xa9", "e", "", ""},
    };
    for (row const& r : rows) {
        // Fresh strings for each row, so a text left from the row before cannot pass for a result.
        std::string lq, rq;
        quote_hidden_texts(r.l, r.r, lq, rq);
        EXPECT_EQ(lq, r.lq);
        EXPECT_EQ(rq, r.rq);
    }
}

TEST(text_of, reads_every_kind_of_string_and_nothing_else)
{
    std::string text;
    char chars[] = "ab";
    EXPECT_TRUE(text_of(chars, text) && text == "ab");
    // The view's length counts, not the first zero, so all three characters have to arrive. The &&
    // reads text only after the call has reported success.
    EXPECT_TRUE(text_of(std::string_view("a\0b", 3), text) && text == std::string("a\0b", 3));
    EXPECT_TRUE(text_of(std::wstring(L"\u00e9"), text) && text == "\xc3\xa9");
    EXPECT_TRUE(text_of(L"w", text) && text == "w");
    // A null pointer has the type of a string but no text to give, so it is refused like the
    // number and the vector of strings below.
    EXPECT_FALSE(text_of(static_cast<char const*>(nullptr), text));
    EXPECT_FALSE(text_of(42, text));
    EXPECT_FALSE(text_of(std::vector<std::string>{"x"}, text));
}
