#include "config/help.hpp"
#include "config/option_warnings.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace quort::unit_test;
using namespace quort::unit_test::ut_detail;

struct distance_case {
    char const* x;
    char const* y;
    std::size_t expected;
};

class edit_distances : public ::testing::TestWithParam<distance_case> {};

TEST_P(edit_distances, count_the_fewest_edits_either_way)
{
    distance_case const& c = GetParam();
    EXPECT_EQ(edit_distance(c.x, c.y), c.expected) << c.x << " / " << c.y;
    EXPECT_EQ(edit_distance(c.y, c.x), c.expected) << c.y << " / " << c.x;
}

INSTANTIATE_TEST_SUITE_P(texts, edit_distances,
                         ::testing::Values(distance_case{"", "", 0}, distance_case{"filter", "filter", 0},
                                           distance_case{"", "abc", 3},
                                           // one insertion, deletion or replacement each
                                           distance_case{"filter", "filtr", 1}, distance_case{"filter", "filters", 1},
                                           distance_case{"filter", "fixter", 1},
                                           // a swap of neighbours is one edit; of others, two
                                           distance_case{"filter", "fitler", 1}, distance_case{"filter", "ftlier", 2},
                                           // a swapped pair is not edited again
                                           distance_case{"ca", "abc", 3}, distance_case{"kitten", "sitting", 3},
                                           // letters of another case are other letters
                                           distance_case{"--log_level", "--LOG_LEVEL", 8}));

struct suggestion_case {
    char const* argument;
    char const* expected; // empty: no suggestion
};

class suggestions : public ::testing::TestWithParam<suggestion_case> {};

TEST_P(suggestions, name_the_option_meant)
{
    EXPECT_EQ(suggested_option(GetParam().argument), const_string(GetParam().expected)) << GetParam().argument;
}

INSTANTIATE_TEST_SUITE_P(
    arguments, suggestions,
    ::testing::Values(
        // within two edits, with or without a value; only the name counts
        suggestion_case{"--filtr=parse", "--filter"}, suggestion_case{"--fitler", "--filter"},
        suggestion_case{"--Filter=a=b", "--filter"}, suggestion_case{"--list-tests", "--list_tests"},
        suggestion_case{"--log_levl=all", "--log_level"}, suggestion_case{"--report_formal", "--report_format"},
        suggestion_case{"--run_tests", "--run_test"}, suggestion_case{"--he", "--help"},
        suggestion_case{"--versoin", "--version"}, suggestion_case{"--junit_=x.xml", "--junit"},
        // other frameworks' spellings
        suggestion_case{"--gtest_filter=parse/*", "--filter"}, suggestion_case{"--gtest_list_tests", "--list_tests"},
        suggestion_case{"--list-test-names-only", "--list_tests"}, suggestion_case{"--gtest_shuffle", "--random"},
        suggestion_case{"--gtest_output=xml:out.xml", "--junit"}, suggestion_case{"-help", "--help"},
        suggestion_case{"--h", "--help"},
        // the help's short forms are the help itself, or a test_main's own
        suggestion_case{"-h", ""}, suggestion_case{"-?", ""},
        // three edits or more away
        suggestion_case{"--seed=5", ""}, suggestion_case{"--verbose", ""}, suggestion_case{"--junitfile=x", ""},
        suggestion_case{"--", ""}, suggestion_case{"", ""},
        // the library's own names: given twice, or a switch with a value
        suggestion_case{"--log_level=all", ""}, suggestion_case{"--help=yes", ""}, suggestion_case{"--list_tests", ""},
        // one dash, or none, and not another framework's
        suggestion_case{"-filter=parse", ""}, suggestion_case{"filtr", ""}, suggestion_case{"-f", ""},
        suggestion_case{"=--filter", ""}));

TEST(suggestions, a_long_argument_is_none)
{
    EXPECT_EQ(suggested_option(std::string(100000, '-')), const_string());
    EXPECT_EQ(suggested_option("--filter" + std::string(100000, 'x')), const_string());
}

// Every option --help names is one the warnings know, with the form the help
// gives it: "--name=VALUE" for those that take a value, the name alone for
// switches.
TEST(suggestions, know_every_option_of_the_help)
{
    std::ostringstream help;
    print_help(help, "program");
    std::string const text = help.str();
    std::regex const option_line("\n  (--[a-z_]+)(=[A-Za-z]+)?");
    int count = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), option_line), end; it != end; ++it, ++count) {
        std::string const name = (*it)[1];
        std::string const form = (*it)[2].matched ? name + std::string((*it)[2]) : std::string();
        EXPECT_EQ(option_with_value(name), const_string(form)) << name;
        EXPECT_EQ(suggested_option(name), const_string()) << name;
        EXPECT_EQ(suggested_option(name + "x"), const_string(name)) << name;
    }
    EXPECT_EQ(count, 24);
}

TEST(option_with_value, is_none_for_a_switch_a_value_or_another_name)
{
    EXPECT_EQ(option_with_value("--junit"), "--junit=PATH");
    EXPECT_EQ(option_with_value("--version"), const_string());
    EXPECT_EQ(option_with_value("--junit=out.xml"), const_string());
    EXPECT_EQ(option_with_value("--JUNIT"), const_string());
    EXPECT_EQ(option_with_value("junit"), const_string());
}

} // namespace
