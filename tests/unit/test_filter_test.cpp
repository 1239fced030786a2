/*
 * Checks how a filter string is read and how it judges a test unit by its path and labels. A path
 * is fed to test_filter one name at a time, starting from at_root, and judge then says whether it
 * is included, excluded or named. The two ends have to agree on escapes: what escaped_unit_name
 * writes for a special or control character must be read back by the filter as that character.
 * Filters that cannot be read are refused with a usage_error.
 */
#include "selection/detail/filter.hpp"
#include "tree/unit_index.hpp"
#include "config/usage_error.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quort::unit_test::ut_detail::escaped_unit_name;
using quort::unit_test::ut_detail::test_filter;
using quort::unit_test::ut_detail::usage_error;
using strings = std::vector<std::string>;

TEST(escaped_unit_name, puts_a_backslash_before_each_character_paths_and_patterns_use)
{
    EXPECT_EQ(escaped_unit_name("plain name_1"), "plain name_1");
    // Each backslash is doubled in the source, so the name ending in g\h comes out ending in g\\h.
    EXPECT_EQ(escaped_unit_name("a/b,c*d?e!f@g\\h"), "a\\/b\\,c\\*d\\?e\\!f\\@g\\\\h");
    // Brackets, quotes, spaces, semicolons and dollar signs mean nothing in a filter and stay as
    // they are.
    EXPECT_EQ(escaped_unit_name("[x] 'y' \"z\" ;$"), "[x] 'y' \"z\" ;$");
    EXPECT_EQ(escaped_unit_name(""), "");
}

TEST(escaped_unit_name, writes_control_characters_as_escapes_so_a_path_stays_on_one_line)
{
    EXPECT_EQ(escaped_unit_name("a\tb\nc"), "a\\tb\\nc");
    // The explicit length of 5 keeps the final zero byte in the string. Tab and newline have
    // letter escapes, but a carriage return is written as \x0d like the other control characters.
    EXPECT_EQ(escaped_unit_name(std::string("\x01\r\x1f\x7f\0", 5)), "\\x01\\x0d\\x1f\\x7f\\x00");
    // Bytes from 0x80 up are no control characters here, so UTF-8 names stay readable.
    EXPECT_EQ(escaped_unit_name("caf\xc3\xa9 ~"), "caf\xc3\xa9 ~");
}

// One filter held against one unit, with the verdict it must give.
struct match_case {
    char const* filter;
    // The names from below the master suite down, as they are.
    strings path;
    strings labels;
    // Included and excluded are judged apart, and both can be true: "db,!db" on db gives both.
    // Which of them wins is not decided here.
    bool included;
    bool excluded;
    // True when a pattern without wildcards matched the whole path. A label pattern does not name
    // a unit, and an escaped '*' is an ordinary character, so "\*" names the unit called *.
    bool named;
};

class filter_matching : public ::testing::TestWithParam<match_case> {};

std::string joined(strings const& names)
{
    std::string text;
    for (std::string const& name : names)
        text += (text.empty() ? "" : "/") + name;
    return text;
}

TEST_P(filter_matching, judges_the_path_and_the_labels)
{
    match_case const& c = GetParam();
    test_filter const filter(c.filter);
    // Each step returns a new progress and leaves the old one as it was, so one parent's progress
    // can serve all its children.
    test_filter::progress path = filter.at_root();
    for (std::string const& name : c.path)
        path = filter.after(path, name);
    test_filter::verdict const v = filter.judge(path, c.labels);
    EXPECT_EQ(v.included, c.included) << c.filter << " on " << joined(c.path);
    EXPECT_EQ(v.excluded, c.excluded) << c.filter << " on " << joined(c.path);
    EXPECT_EQ(v.named, c.named) << c.filter << " on " << joined(c.path);
}

INSTANTIATE_TEST_SUITE_P(
    patterns, filter_matching,
    ::testing::Values(
        // Whole paths, exactly.
        match_case{"db/query", {"db", "query"}, {}, true, false, true},
        match_case{"db/query", {"db", "query2"}, {}, false, false, false},
        match_case{"db/query", {"db"}, {}, false, false, false},
        match_case{"db", {"db", "query"}, {}, false, false, false},
        // '*' runs across '/', '?' takes one character, the '/' too.
        match_case{"*", {"db", "query"}, {}, true, false, false},
        match_case{"d*y", {"db", "query"}, {}, true, false, false},
        match_case{"*/*/*", {"db", "query"}, {}, false, false, false},
        match_case{"*/*/*", {"a", "b", "c", "d"}, {}, true, false, false},
        match_case{"db?query", {"db", "query"}, {}, true, false, false},
        match_case{"db/quer?", {"db", "query"}, {}, true, false, false},
        match_case{"db/quer?", {"db", "quer"}, {}, false, false, false},
        match_case{"*a*b*c", {"xaybzc"}, {}, true, false, false},
        match_case{"*a*b*c", {"xaybzcb"}, {}, false, false, false}, match_case{"**x", {"x"}, {}, true, false, false},
        match_case{"?", {""}, {}, false, false, false},
        // An escaped character is itself: "\/" is a '/' inside a name.
        match_case{"a\\/b", {"a/b"}, {}, true, false, true}, match_case{"a/b", {"a/b"}, {}, false, false, false},
        match_case{"a\\/b", {"a", "b"}, {}, false, false, false}, match_case{"a?b", {"a/b"}, {}, true, false, false},
        match_case{"\\*", {"*"}, {}, true, false, true}, match_case{"\\*", {"x"}, {}, false, false, false},
        match_case{"x\\,y", {"x,y"}, {}, true, false, true}, match_case{"\\!x,\\@y", {"!x"}, {}, true, false, true},
        match_case{"\\!x,\\@y", {"@y"}, {}, true, false, true},
        match_case{"back\\\\slash", {"back\\slash"}, {}, true, false, true},
        match_case{"sp ace;[x]$y", {"sp ace;[x]$y"}, {}, true, false, true},
        // The escapes of control characters read back as the characters;
        // a "\x" without two hexadecimal digits is an 'x'.
        match_case{"a\\tb", {"a\tb"}, {}, true, false, true}, match_case{"a\\tb", {"atb"}, {}, false, false, false},
        match_case{"new\\nline/*", {"new\nline", "c"}, {}, true, false, false},
        match_case{"bell\\x07,\\x7F", {"bell\x07"}, {}, true, false, true},
        match_case{"\\x7F", {"\x7f"}, {}, true, false, true}, match_case{"\\xg1", {"xg1"}, {}, true, false, true},
        match_case{"@\\x41", {"x"}, {"A"}, true, false, false},
        // Many literal patterns, beside wildcards and exclusions.
        match_case{"a/b,a/c,a,!a/c,x*", {"a", "c"}, {}, true, true, true},
        match_case{"a/b,a/c,a", {"a", "b", "c"}, {}, false, false, false},
        match_case{"a/bc,a/b", {"a", "b"}, {}, true, false, true},
        match_case{"@fast,@slow,!@slow", {"x"}, {"slow"}, true, true, false},
        // Labels, with wildcards too, and never paths.
        match_case{"@slow", {"db", "query"}, {"fast", "slow"}, true, false, false},
        match_case{"@sl*", {"db", "query"}, {"slow"}, true, false, false},
        match_case{"@slow", {"slow"}, {}, false, false, false}, match_case{"@a/b", {"x"}, {"a/b"}, true, false, false},
        // Exclusions.
        match_case{"!db/*", {"db", "query"}, {}, false, true, false},
        match_case{"!@slow", {"db", "query"}, {"slow"}, false, true, false},
        match_case{"db/*,!db/query", {"db", "query"}, {}, true, true, false},
        match_case{"db,!db", {"db"}, {}, true, true, true}));

// Runs of '*' match as one does, and any number of literal patterns are
// looked up: a filter of thousands of either judges each path at once.
TEST(test_filter, reads_long_filters_as_short_ones)
{
    std::string stars(10000, '*');
    test_filter const starred(stars + "x");
    // The run of stars has to take in "abc" and leave the x for the last character.
    test_filter::verdict const v = starred.judge(starred.after(starred.at_root(), "abcx"), {});
    EXPECT_TRUE(v.included);

    std::string literals;
    // The comma goes only between patterns, since a leading one would make an empty pattern, which
    // the filter refuses.
    for (int i = 0; i < 10000; ++i)
        literals += (i ? ",suite/case_" : "suite/case_") + std::to_string(i);
    test_filter const many(literals);
    // One progress serves the three lookups below it. case_1000 is in the filter and case_10000 is
    // not, so a literal has to match to its very end; the suite alone is only the beginning of the
    // literals and is not included.
    test_filter::progress const suite = many.after(many.at_root(), "suite");
    EXPECT_TRUE(many.judge(many.after(suite, "case_9999"), {}).named);
    EXPECT_TRUE(many.judge(many.after(suite, "case_0"), {}).named);
    EXPECT_FALSE(many.judge(many.after(suite, "case_10000"), {}).included);
    EXPECT_FALSE(many.judge(suite, {}).included);
}

TEST(test_filter, knows_whether_it_has_inclusions)
{
    EXPECT_TRUE(test_filter("a,!b").has_inclusions());
    EXPECT_TRUE(test_filter("@a").has_inclusions());
    // Exclusions alone do not count, whereas a single path or label without '!' is enough.
    EXPECT_FALSE(test_filter("!a,!@b").has_inclusions());
}

TEST(test_filter, refuses_what_it_cannot_read_naming_the_filter)
{
    struct bad {
        char const* filter;
        char const* message;
    };
    // A pattern is empty when nothing is left after its '!' and '@', so "!" and "!@" are refused
    // in the same words as "a,,b". Each message quotes the whole filter as it was given, not just
    // the pattern at fault.
    for (bad const& b : {
             bad{"a\\", "the filter \"a\\\" is malformed: a '\\' at its end escapes nothing"},
             bad{"a,b\\", "the filter \"a,b\\\" is malformed: a '\\' at its end escapes nothing"},
             bad{"a,,b", "the filter \"a,,b\" is malformed: it holds an empty pattern"},
             bad{"a,", "the filter \"a,\" is malformed: it holds an empty pattern"},
             bad{"!", "the filter \"!\" is malformed: it holds an empty pattern"},
             bad{"!@", "the filter \"!@\" is malformed: it holds an empty pattern"},
         }) {
        try {
            test_filter const filter(b.filter);
            // Reached only if the constructor did not throw, which would otherwise go unnoticed.
            ADD_FAILURE() << b.filter << " was accepted";
        } catch (usage_error const& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

} // namespace
