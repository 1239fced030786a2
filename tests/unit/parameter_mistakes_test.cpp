// What init makes of values it cannot obey and of the help's short forms:
// an empty value on the command line where one is needed, an error that
// names where the value came from, -h and -?, and the settings read last.
#include <quort/test/unit_test_parameters.hpp>

#include "../support/runtime_config_fixture.hpp"
#include "config/parameter_notes.hpp"
#include "config/parameter_table.hpp"
#include "config/usage_error.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace rc = quort::unit_test::runtime_config;
namespace ut_detail = quort::unit_test::ut_detail;
using quort_tests::runtime_config_test;
using strings = std::vector<std::string>;

// One row of input for init: the arguments, program name first, and at most one environment
// variable.
struct problem_case {
    strings args;
    char const* variable; // set to value, or null
    char const* value;
    char const* problem; // the usage problem init leaves, empty for none
};

// WithParamInterface only adds the parameter, because the fixture is already a test; TestWithParam
// would bring in the gtest base class a second time.
class usage_problems : public runtime_config_test, public ::testing::WithParamInterface<problem_case> {};

TEST_P(usage_problems, are_left_for_main_to_report)
{
    // Set before init, which reads the environment along with the arguments.
    if (GetParam().variable)
        set_env(GetParam().variable, GetParam().value);
    init(GetParam().args);
    // These mistakes do not make init throw: it returns, and the text waits here. A --jobs value
    // that is not a number throws instead, as jobs_errors shows.
    EXPECT_EQ(ut_detail::parameter_usage_problem(), GetParam().problem);
}

// Only one problem is kept, and the order of the arguments does not choose it: in the third row
// --jobs= comes first, yet the text is about --junit=.
INSTANTIATE_TEST_SUITE_P(
    values, usage_problems,
    ::testing::Values(
        problem_case{{"prog", "--jobs="}, nullptr, nullptr, "option \"--jobs=\" needs a value: --jobs=N"},
        problem_case{{"prog", "--junit="}, nullptr, nullptr, "option \"--junit=\" needs a value: --junit=PATH"},
        // the first one read: the filter, then the JUnit file, then the jobs
        problem_case{
            {"prog", "--jobs=", "--junit="}, nullptr, nullptr, "option \"--junit=\" needs a value: --junit=PATH"},
        problem_case{{"prog", "--junit=", "--filter="},
                     nullptr,
                     nullptr,
                     "the filter \"\" is malformed: it holds an empty pattern"},
        // an empty variable is no value at all
        problem_case{{"prog"}, "QUORT_TEST_JOBS", "", ""}, problem_case{{"prog"}, "QUORT_TEST_JUNIT", "", ""},
        problem_case{{"prog", "--jobs=2", "--junit=r.xml"}, nullptr, nullptr, ""}));

struct origin_case {
    strings args;
    // Value of QUORT_TEST_JOBS, or null to leave the variable alone.
    char const* jobs_variable;
    char const* text;
};

class jobs_errors : public runtime_config_test, public ::testing::WithParamInterface<origin_case> {};

TEST_P(jobs_errors, name_the_option_or_the_variable_they_came_from)
{
    if (GetParam().jobs_variable)
        set_env("QUORT_TEST_JOBS", GetParam().jobs_variable);
    try {
        init(GetParam().args);
        // Reached only if init accepts the value; without it such a row would pass with no text
        // compared.
        ADD_FAILURE() << "no usage error";
    } catch (ut_detail::usage_error const& error) {
        EXPECT_STREQ(error.what(), GetParam().text);
    }
}

// In the last row the variable holds a usable 3, but the option wins and its bad value is an
// error: init does not fall back to the variable.
INSTANTIATE_TEST_SUITE_P(
    origins, jobs_errors,
    ::testing::Values(origin_case{{"prog"}, "abc", "QUORT_TEST_JOBS takes a positive number or auto, not \"abc\""},
                      origin_case{{"prog", "--jobs=x"}, nullptr, "--jobs takes a positive number or auto, not \"x\""},
                      origin_case{{"prog", "--jobs=x"}, "3", "--jobs takes a positive number or auto, not \"x\""}));

struct help_case {
    strings args;
    bool help;
    // What argv must hold after init, program name included.
    strings left;
};

class short_help : public runtime_config_test, public ::testing::WithParamInterface<help_case> {};

// Two effects are checked together: the help is asked for, and each argument that asked for it is
// gone from argv while the others keep their order, as "x" does in the second row.
TEST_P(short_help, is_the_help_and_taken_from_argv)
{
    init(GetParam().args);
    EXPECT_EQ(rc::show_help(), GetParam().help);
    EXPECT_EQ(remaining(), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(forms, short_help,
                         ::testing::Values(help_case{{"prog", "-h"}, true, {"prog"}},
                                           help_case{{"prog", "x", "-?"}, true, {"prog", "x"}},
                                           help_case{{"prog", "-?", "-h", "--help"}, true, {"prog"}},
                                           // only the exact arguments
                                           help_case{{"prog", "-hh", "-H", "--h"}, false, {"prog", "-hh", "-H", "--h"}},
                                           help_case{{"prog"}, false, {"prog"}}));

// In a program with a test_main, which the adapter says before main: -h
// and -? stay for it, --help stays the library's. Writes "left" when so.
void init_as_a_test_main_program()
{
    // Must come before init, which decides there whether the short forms are its own.
    ut_detail::leave_short_help_to_test_main();
    // The strings own the characters and argv points into them, so storage must stay unchanged
    // while argv is in use.
    std::vector<std::string> storage{"prog", "-h", "-?", "--help"};
    std::vector<char*> argv;
    for (std::string& arg : storage)
        argv.push_back(&arg[0]);
    // Terminates the array as main's argv is terminated; argc stays 4, without this entry.
    argv.push_back(nullptr);
    int argc = 4;
    rc::init(&argc, argv.data());
    // Only --help is taken, which brings argc from 4 to 3. The count is tested first, so the two
    // reads after it stay within the arguments left.
    bool const left = argc == 3 && std::string(argv[1]) == "-h" && std::string(argv[2]) == "-?";
    // Goes to stderr because that is the stream EXPECT_EXIT matches against its pattern.
    std::fputs(left && rc::show_help() ? "left" : "taken", stderr);
}

TEST(short_help_of_test_main, stays_in_argv_for_it)
{
    // In a process of its own: the adapter's word lasts for the program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the program again for the child, so the setting made there never
    // reaches the other tests. The exit code alone would not do, since the child exits with 0
    // either way; the pattern is what tells "left" from "taken".
    EXPECT_EXIT(
        {
            init_as_a_test_main_program();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^left$");
}

// One source of settings and the two answers expected after init; a null variable means the
// environment is left alone.
struct later_setting_case {
    strings args;
    char const* variable;
    char const* value;
    bool ctest_skips;
    bool filter_from_bazel;
};

class later_settings : public runtime_config_test, public ::testing::WithParamInterface<later_setting_case> {};

TEST_P(later_settings, come_from_the_option_or_the_variable)
{
    if (GetParam().variable)
        set_env(GetParam().variable, GetParam().value);
    init(GetParam().args);
    EXPECT_EQ(ut_detail::ctest_skips(), GetParam().ctest_skips);
    EXPECT_EQ(ut_detail::filter_from_bazel(), GetParam().filter_from_bazel);
}

// The option beats the variable in both directions: --ctest_skips=no overrides a "yes" in the
// environment, and --filter makes the filter no longer Bazel's even with the same text. An empty
// TESTBRIDGE_TEST_ONLY counts as no filter.
INSTANTIATE_TEST_SUITE_P(
    sources, later_settings,
    ::testing::Values(later_setting_case{{"prog"}, nullptr, nullptr, false, false},
                      later_setting_case{{"prog", "--ctest_skips=yes"}, nullptr, nullptr, true, false},
                      later_setting_case{{"prog"}, "QUORT_TEST_CTEST_SKIPS", "yes", true, false},
                      later_setting_case{{"prog", "--ctest_skips=no"}, "QUORT_TEST_CTEST_SKIPS", "yes", false, false},
                      later_setting_case{{"prog"}, "TESTBRIDGE_TEST_ONLY", "db", false, true},
                      later_setting_case{{"prog", "--filter=db"}, "TESTBRIDGE_TEST_ONLY", "db", false, false},
                      later_setting_case{{"prog"}, "TESTBRIDGE_TEST_ONLY", "", false, false}));

// The words a warning names for a parameter of words are the words its help
// gives: "verbose" is not a value of --log_level (all, success, ...).
class words_of_the_help : public runtime_config_test, public ::testing::WithParamInterface<ut_detail::parameter> {};

TEST_P(words_of_the_help, are_the_words_init_takes)
{
    ut_detail::parameter_entry const& entry = ut_detail::entry_of(GetParam());
    // No parameter takes "zzz", and init answers with a warning that lists the words it does take.
    // The option's name comes from the table, so the test follows a renamed option.
    init({"prog", std::string(entry.option) + "=zzz"});
    // An assertion that stops the test, because the next line reads the first warning.
    ASSERT_EQ(ut_detail::parameter_warnings().size(), 1u) << entry.option;
    std::string const warning = ut_detail::parameter_warnings()[0];
    std::string const start = "\"zzz\" is not a value of " + std::string(entry.option) + " (";
    ASSERT_EQ(warning.compare(0, start.size(), start), 0) << warning;
    // The list between the opening bracket, which ends start, and the first closing one.
    std::string const words = warning.substr(start.size(), warning.find(')') - start.size());
    // The spaces around the help let the checks below read one character before and after a word,
    // even when it stands at either end of the text.
    std::string const help = std::string(" ") + entry.help + " ";
    std::size_t count = 0;
    // Walks the list by its ", " separators. For "all, success", 12 characters long, the first
    // word ends at 3 and the next starts at 5; no separator follows, so its end is held at 12, and
    // at becomes 14, which stops the loop with a count of 2.
    for (std::size_t at = 0; at <= words.size(); ++count) {
        std::size_t const end = std::min(words.find(", ", at), words.size());
        std::string const word = words.substr(at, end - at);
        std::size_t const found = help.find(word);
        // The neighbours must not be letters or digits, so a word found inside a longer one does
        // not count. The test for npos comes first and keeps the two reads in range.
        EXPECT_TRUE(found != std::string::npos && !std::isalnum(static_cast<unsigned char>(help[found - 1])) &&
                    !std::isalnum(static_cast<unsigned char>(help[found + word.size()])))
            << word << " is not in the help of " << entry.option;
        at = end + 2;
    }
    // A single word would suggest that the list was not split at all, and then the loop would have
    // proved little.
    EXPECT_GE(count, 2u) << warning;
}

// The parameters whose values are chosen from fixed words; one that takes a number or a path has
// no such list to compare.
INSTANTIATE_TEST_SUITE_P(parameters, words_of_the_help,
                         ::testing::Values(ut_detail::parameter::log_level, ut_detail::parameter::log_format,
                                           ut_detail::parameter::report_level, ut_detail::parameter::report_format,
                                           ut_detail::parameter::output_format, ut_detail::parameter::color_output));

} // namespace
