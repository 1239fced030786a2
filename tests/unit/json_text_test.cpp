#include "text/json_text.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using quort::unit_test::const_string;
using quort::unit_test::ut_detail::write_json_string;

std::string written(std::string const& text)
{
    std::ostringstream out;
    // Pointer and size mark the range, so zero bytes inside the text are passed on instead of
    // ending it.
    write_json_string(out, const_string(text.data(), text.data() + text.size()));
    return out.str();
}

struct json_case {
    char const* what;
    std::string input;
    std::string written;
};

class json_text : public ::testing::TestWithParam<json_case> {};

TEST_P(json_text, writes_a_json_string_that_keeps_every_byte)
{
    json_case const& c = GetParam();
    EXPECT_EQ(written(c.input), c.written) << c.what;
}

// In "\xe2\x82 \xc3\xa9" the first sequence lacks its third byte: both its bytes are escaped, and
// reading goes on at the space, which must not be swallowed.
INSTANTIATE_TEST_SUITE_P(
    cases, json_text,
    ::testing::Values(
        json_case{"nothing", "", R"("")"}, json_case{"plain text", "a/b,c*?!@ 1", R"("a/b,c*?!@ 1")"},
        json_case{"quote and backslash", "say \"\\\"", R"("say \"\\\"")"},
        json_case{"the short escapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        json_case{"other control characters", std::string("\x00\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
        json_case{"delete is no control character to JSON", "\x7f", "\"\x7f\""},
        json_case{"valid UTF-8 of two, three and four bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbf",
                  "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xef\xbf\xbf\""},
        json_case{"a byte that starts nothing", "a\xff\x80z", R"("a\u00ff\u0080z")"},
        json_case{"an overlong form", "\xc0\xaf", R"("\u00c0\u00af")"},
        json_case{"a surrogate", "\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},
        json_case{"past U+10FFFF", "\xf4\x90\x80\x80", R"("\u00f4\u0090\u0080\u0080")"},
        json_case{"a sequence cut short, then valid text", "\xe2\x82 \xc3\xa9", "\"\\u00e2\\u0082 \xc3\xa9\""},
        json_case{"a sequence cut short at the end", "\xf0\x9f\x98", R"("\u00f0\u009f\u0098")"}));

} // namespace
