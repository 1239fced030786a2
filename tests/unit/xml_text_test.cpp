/*
 * Checks how text becomes XML: specials turn into entities, while bytes XML can't carry, or that
 * aren't valid UTF-8, turn into a visible \xNN in lower-case hex. Most checks run the same input
 * through two helpers, one writing to a string sink and the other to a standard stream, and expect
 * identical output from both. A table covers what is independent of the escaping. Separate tests
 * cover whitespace, long text, attributes and whether a parser-style check accepts the result.
 */
#include "text/xml_text.hpp"

#include "../support/string_sink.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using quort::unit_test::const_string;
using quort::unit_test::ut_detail::write_xml_attribute;
using quort::unit_test::ut_detail::write_xml_text;
using quort::unit_test::ut_detail::xml_escaping;

// The loops below rely on this list, so a new escaping is tested only once it is added here by
// hand.
xml_escaping const every_escaping[] = {xml_escaping::content, xml_escaping::attribute, xml_escaping::raw_whitespace};

// Passing both ends of the data keeps embedded zero bytes in the text; a bare C string would stop
// at the first.
const_string text_of(std::string const& text) { return const_string(text.data(), text.data() + text.size()); }

std::string written(std::string const& text, xml_escaping how)
{
    quort_tests::string_sink out;
    write_xml_text(out, text_of(text), how);
    return out.text();
}

// Same call as in written(), but with a standard stream as the target, so a difference between the
// two points at the output side.
std::string streamed(std::string const& text, xml_escaping how)
{
    std::ostringstream out;
    write_xml_text(out, text_of(text), how);
    return out.str();
}

// Everything but tab, line feed and carriage return is written the same way
// in every escaping.
struct escape_case {
    char const* what;
    std::string input;
    std::string escaped;
};

class xml_text : public ::testing::TestWithParam<escape_case> {};

TEST_P(xml_text, writes_what_xml_can_carry_and_escapes_the_rest)
{
    escape_case const& c = GetParam();
    for (xml_escaping const how : every_escaping) {
        EXPECT_EQ(written(c.input, how), c.escaped) << c.what << ", escaping " << static_cast<int>(how);
        EXPECT_EQ(streamed(c.input, how), c.escaped) << c.what << ", escaping " << static_cast<int>(how);
    }
}

// A malformed sequence is escaped byte by byte, and an ASCII byte that cuts it short is still
// handled by itself: E2 82 < gives \xe2\x82&lt;. The control character row passes its length, 7,
// because its first byte is zero and would otherwise end the string. A row must not contain tab,
// line feed or carriage return, since its one expected value has to hold for every escaping.
INSTANTIATE_TEST_SUITE_P(
    cases, xml_text,
    ::testing::Values(escape_case{"plain text", "abc 123", "abc 123"},
                      escape_case{"the five specials", "a<b>&'\"", "a&lt;b&gt;&amp;&apos;&quot;"},
                      escape_case{"an entity in the text", "&amp;", "&amp;amp;"},
                      escape_case{"control characters", std::string("\x00\x01\x07\x0B\x0C\x1B\x1F", 7),
                                  "\\x00\\x01\\x07\\x0b\\x0c\\x1b\\x1f"},
                      escape_case{"DEL is an XML character", "\x7F", "\x7F"},
                      escape_case{"a backslash stays", "a\\x41", "a\\x41"},
                      escape_case{"valid UTF-8 of every length", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBD",
                                  "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBD"},
                      escape_case{"a stray continuation byte", "a\x80z", "a\\x80z"},
                      escape_case{"lead bytes that start nothing", "\xC0\xC1\xF5\xFF", "\\xc0\\xc1\\xf5\\xff"},
                      escape_case{"a lead byte followed by ASCII", "\xC3(", "\\xc3("},
                      escape_case{"an overlong form", "\xC0\xAF", "\\xc0\\xaf"},
                      escape_case{"an overlong three-byte form", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
                      escape_case{"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
                      escape_case{"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                      escape_case{"a sequence cut short by the end", "x\xE2\x82", "x\\xe2\\x82"},
                      escape_case{"a sequence cut short by ASCII", "\xE2\x82<", "\\xe2\\x82&lt;"},
                      escape_case{"the non-characters U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF",
                                  "\\xef\\xbf\\xbe\\xef\\xbf\\xbf"},
                      escape_case{"U+FFFD is a character", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
                      escape_case{"nothing", "", ""}));

TEST(xml_text_whitespace, tab_line_feed_and_carriage_return_are_written_as_the_escaping_says)
{
    // An XML parser turns a literal carriage return into a line feed, and a literal tab or line
    // feed in an attribute value into a space. Character references such as &#13; survive that,
    // hence the first two rows; raw_whitespace gives up this round trip.
    struct row {
        xml_escaping how;
        char const* escaped;
    } const rows[] = {
        {xml_escaping::content, "a\tb\nc&#13;d"},
        {xml_escaping::attribute, "a&#9;b&#10;c&#13;d"},
        {xml_escaping::raw_whitespace, "a\tb\nc\rd"},
    };
    for (row const& r : rows) {
        EXPECT_EQ(written("a\tb\nc\rd", r.how), r.escaped) << static_cast<int>(r.how);
        EXPECT_EQ(streamed("a\tb\nc\rd", r.how), r.escaped) << static_cast<int>(r.how);
    }
}

TEST(xml_text_stream, a_text_longer_than_the_sinks_buffer_arrives_whole)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "<\xFF\xC3\xA9";
    EXPECT_EQ(streamed(text, xml_escaping::raw_whitespace), written(text, xml_escaping::raw_whitespace));
    // Equality alone would pass if both outputs lost the same part, so the size is fixed too: per
    // round 4 for &lt;, 4 for \xff and 2 for the valid two-byte character, 20000 in total.
    EXPECT_EQ(streamed(text, xml_escaping::raw_whitespace).size(), 2000u * (4 + 4 + 2));
}

TEST(xml_attribute, writes_blank_name_equals_quoted_value_with_whitespace_as_it_is)
{
    // Both attributes go to one stream, which shows that each call brings its own leading blank.
    std::ostringstream out;
    write_xml_attribute(out, "name", "a\"b\t\xFF");
    write_xml_attribute(out, "line", 42ul);
    EXPECT_EQ(out.str(), " name=\"a&quot;b\t\\xff\" line=\"42\"");
}

TEST(xml_text_document, every_byte_value_and_pair_gives_a_well_formed_document)
{
    std::string bytes;
    for (int first = 0; first < 256; ++first) {
        // Steps of 15 run from 0 to 255 inclusive, 18 values per first byte, and include
        // continuation bytes such as 0x87, so valid two-byte sequences occur among the broken
        // ones.
        for (int second = 0; second < 256; second += 15) {
            bytes += static_cast<char>(first);
            bytes += static_cast<char>(second);
        }
    }
    for (xml_escaping const how : every_escaping) {
        // The same text stands in the attribute and in the element, so each escaping must hold up
        // in both places.
        std::string const document = "<r a=\"" + written(bytes, how) + "\">" + written(bytes, how) + "</r>";
        EXPECT_TRUE(quort_tests::is_well_formed_xml(document)) << static_cast<int>(how);
    }
}

} // namespace
