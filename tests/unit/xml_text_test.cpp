#include "text/xml_text.hpp"

#include "../support/string_sink.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using quort::unit_test::const_string;
using quort::unit_test::ut_detail::write_xml_text;
using quort::unit_test::ut_detail::xml_place;

std::string written(std::string const& text, xml_place where)
{
    quort_tests::string_sink out;
    write_xml_text(out, const_string(text.data(), text.data() + text.size()), where);
    return out.text();
}

struct escape_case {
    char const* what;
    std::string input;
    std::string content;
    std::string attribute;
};

class xml_text : public ::testing::TestWithParam<escape_case> {};

TEST_P(xml_text, writes_what_xml_can_carry_and_escapes_the_rest)
{
    escape_case const& c = GetParam();
    EXPECT_EQ(written(c.input, xml_place::content), c.content) << c.what;
    EXPECT_EQ(written(c.input, xml_place::attribute), c.attribute) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    cases, xml_text,
    ::testing::Values(escape_case{"plain text", "abc 123", "abc 123", "abc 123"},
                      escape_case{"the five specials", "a<b>&'\"", "a&lt;b&gt;&amp;&apos;&quot;",
                                  "a&lt;b&gt;&amp;&apos;&quot;"},
                      escape_case{"line ends and tabs", "a\tb\nc\rd", "a\tb\nc&#13;d", "a&#9;b&#10;c&#13;d"},
                      escape_case{"control characters", std::string("\x00\x01\x07\x0B\x0C\x1B\x1F", 7),
                                  "\\x00\\x01\\x07\\x0b\\x0c\\x1b\\x1f", "\\x00\\x01\\x07\\x0b\\x0c\\x1b\\x1f"},
                      escape_case{"DEL is an XML character", "\x7F", "\x7F", "\x7F"},
                      escape_case{"a backslash stays", "a\\x41", "a\\x41", "a\\x41"},
                      escape_case{"valid UTF-8 of every length", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBD",
                                  "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBD",
                                  "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBD"},
                      escape_case{"a stray continuation byte", "a\x80z", "a\\x80z", "a\\x80z"},
                      escape_case{"lead bytes that start nothing", "\xC0\xC1\xF5\xFF", "\\xc0\\xc1\\xf5\\xff",
                                  "\\xc0\\xc1\\xf5\\xff"},
                      escape_case{"an overlong form", "\xC0\xAF", "\\xc0\\xaf", "\\xc0\\xaf"},
                      escape_case{"an overlong three-byte form", "\xE0\x80\xAF", "\\xe0\\x80\\xaf", "\\xe0\\x80\\xaf"},
                      escape_case{"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
                      escape_case{"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},
                      escape_case{"a sequence cut short by the end", "x\xE2\x82", "x\\xe2\\x82", "x\\xe2\\x82"},
                      escape_case{"a sequence cut short by ASCII", "\xE2\x82<", "\\xe2\\x82&lt;", "\\xe2\\x82&lt;"},
                      escape_case{"the non-characters U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF",
                                  "\\xef\\xbf\\xbe\\xef\\xbf\\xbf", "\\xef\\xbf\\xbe\\xef\\xbf\\xbf"},
                      escape_case{"U+FFFD is a character", "\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
                      escape_case{"nothing", "", "", ""}));

TEST(xml_text_document, every_byte_value_and_pair_gives_a_well_formed_document)
{
    std::string bytes;
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; second += 15) {
            bytes += static_cast<char>(first);
            bytes += static_cast<char>(second);
        }
    }
    std::string const document =
        "<r a=\"" + written(bytes, xml_place::attribute) + "\">" + written(bytes, xml_place::content) + "</r>";
    EXPECT_TRUE(quort_tests::is_well_formed_xml(document));
}

} // namespace
