/*
 * Checks where the run-time settings get their values: from a matching name=value argument, else
 * from an environment variable, else from a default. Nearly all tests use the runtime_config_test
 * fixture: they set variables, pass an argument list to init, then read the settings through rc
 * and compare remaining with the arguments the program should still see. One table of parameters
 * drives both the option test and the variable test, and two parameterized suites walk the
 * precedence for the log level and the JUnit file. The settings are shared by the whole process,
 * so a test has to call init before it reads them; only the death test reads them without it.
 */
#include <quort/test/unit_test_parameters.hpp>

#include "../support/runtime_config_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace quort::unit_test;
namespace rc = quort::unit_test::runtime_config;

using quort_tests::runtime_config_test;
using strings = std::vector<std::string>;

// A relative path as the parameters give it: from the working directory.
std::string from_here(char const* path)
{
    char directory[4096];
    // An empty path stays empty instead of turning into the directory plus a slash, which lets the
    // JUnit cases use "" for no file. If getcwd fails, for instance because the directory does not
    // fit the buffer, the path comes back unchanged.
    if (!*path || !getcwd(directory, sizeof directory))
        return path;
    // In /work, "out/r.xml" becomes "/work/out/r.xml". The parts are joined as plain text, so an
    // absolute path would get the prefix as well.
    return std::string(directory) + "/" + path;
}

// The state init must leave when neither an argument nor a variable sets anything. EXPECT rather
// than ASSERT lets one run report all settings that differ.
void expect_defaults()
{
    // Both levels default to the invalid marker, not to a usable level. Before init they read
    // ll_success and rl_confirm instead.
    EXPECT_EQ(rc::log_level(), ll_invalid);
    EXPECT_EQ(rc::report_level(), rl_invalid);
    EXPECT_EQ(rc::log_format(), of_clf);
    EXPECT_EQ(rc::report_format(), of_clf);
    // True here but false before init, so this line tells an initialized process from a fresh one;
    // detect_memory_leak, 1 here and 0 before, does the same.
    EXPECT_TRUE(rc::catch_sys_errors());
    EXPECT_FALSE(rc::show_progress());
    EXPECT_FALSE(rc::show_build_info());
    EXPECT_FALSE(rc::save_pattern());
    EXPECT_FALSE(rc::no_result_code());
    EXPECT_TRUE(rc::test_to_run().is_empty());
    EXPECT_EQ(rc::random_seed(), 0u);
    EXPECT_EQ(rc::detect_memory_leak(), 1);
    EXPECT_TRUE(rc::junit_file().is_empty());
    EXPECT_EQ(rc::color_output(), co_auto);
}

TEST(runtime_config_before_init, settings_read_zero)
{
    // A fresh process is the only place where init has not run yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed expectation in the child would not be counted by the parent, so the child folds all
    // its checks into one bool, writes a single word to stderr and exits. The parent then matches
    // the exit code and the whole of stderr. The threadsafe style starts the test binary again for
    // the child, so it is fresh even if earlier tests in this process have called init.
    EXPECT_EXIT(
        {
            bool const zero = rc::log_level() == ll_success && rc::report_level() == rl_confirm &&
                              rc::log_format() == of_clf && rc::report_format() == of_clf && !rc::catch_sys_errors() &&
                              !rc::show_progress() && !rc::show_build_info() && !rc::save_pattern() &&
                              !rc::no_result_code() && rc::test_to_run().is_empty() && rc::random_seed() == 0u &&
                              rc::detect_memory_leak() == 0 && rc::junit_file().is_empty() &&
                              rc::color_output() == co_auto;
            std::fputs(zero ? "zero" : "not zero", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^zero$");
}

TEST_F(runtime_config_test, nothing_given_gives_the_defaults)
{
    init({"prog"});
    expect_defaults();
    EXPECT_EQ(remaining(), strings{"prog"});
}

TEST_F(runtime_config_test, without_arguments_only_the_environment_is_read)
{
    set_env("QUORT_TEST_LOG_LEVEL", "error");
    // Calls the library directly, as the fixture's init would pass an argument list. Null pointers
    // must be accepted and still leave the environment in use.
    rc::init(nullptr, nullptr);
    EXPECT_EQ(rc::log_level(), ll_error);

    // With the variable gone, a second init has to return to the defaults: the ll_error read
    // before must not survive it.
    unsetenv("QUORT_TEST_LOG_LEVEL");
    rc::init(nullptr, nullptr);
    expect_defaults();
}

// One row per parameter: its variable, its option, a value and the check that
// the value arrived in the right setting.
struct parameter_row {
    char const* variable;
    char const* option;
    char const* value;
    // Run after init to read the setting back. A lambda without captures converts to a plain
    // function pointer, so the rows can stay simple constants.
    bool (*arrived)();
};

// Each value differs from the default in expect_defaults, so a parameter that is not read fails
// its row. The tests apply all rows in one init, so no row may change the setting another row
// checks; a new row must keep both rules.
parameter_row const parameters[] = {
    {"QUORT_TEST_LOG_LEVEL", "--log_level", "message", [] { return rc::log_level() == ll_message; }},
    {"QUORT_TEST_RESULT_CODE", "--result_code", "no", [] { return rc::no_result_code(); }},
    {"QUORT_TEST_REPORT_LEVEL", "--report_level", "detailed", [] { return rc::report_level() == rl_detailed; }},
    {"QUORT_TESTS_TO_RUN", "--run_test", "some_case", [] { return rc::test_to_run() == "some_case"; }},
    {"QUORT_TEST_SAVE_PATTERN", "--save_pattern", "yes", [] { return rc::save_pattern(); }},
    {"QUORT_TEST_BUILD_INFO", "--build_info", "yes", [] { return rc::show_build_info(); }},
    {"QUORT_TEST_SHOW_PROGRESS", "--show_progress", "yes", [] { return rc::show_progress(); }},
    {"QUORT_TEST_CATCH_SYSTEM_ERRORS", "--catch_system_errors", "no", [] { return !rc::catch_sys_errors(); }},
    {"QUORT_TEST_REPORT_FORMAT", "--report_format", "XML", [] { return rc::report_format() == of_xml; }},
    {"QUORT_TEST_LOG_FORMAT", "--log_format", "XML", [] { return rc::log_format() == of_xml; }},
    {"QUORT_TEST_DETECT_MEMORY_LEAK", "--detect_memory_leak", "77", [] { return rc::detect_memory_leak() == 77; }},
    {"QUORT_TEST_RANDOM", "--random", "9", [] { return rc::random_seed() == 9u; }},
    {"QUORT_TEST_JUNIT", "--junit", "out/r.xml", [] { return rc::junit_file() == from_here("out/r.xml"); }},
    {"QUORT_TEST_COLOR_OUTPUT", "--color_output", "no", [] { return rc::color_output() == co_no; }},
};

TEST_F(runtime_config_test, every_option_is_read_and_removed)
{
    strings args{"prog", "first"};
    // A plain argument follows each option, giving prog first --log_level=message kept
    // --result_code=no kept and so on. Every removal thus happens in front of an argument that has
    // to stay.
    for (parameter_row const& row : parameters) {
        args.push_back(std::string(row.option) + "=" + row.value);
        args.push_back("kept");
    }
    init(args);

    for (parameter_row const& row : parameters)
        EXPECT_TRUE(row.arrived()) << row.option;
    strings expected{"prog", "first"};
    // One "kept" remains for each row, so 14 rows leave 16 arguments, with the two leading ones
    // still in front.
    expected.insert(expected.end(), std::size(parameters), "kept");
    EXPECT_EQ(remaining(), expected);
}

TEST_F(runtime_config_test, every_variable_is_read)
{
    // No option is passed below, so each value can only arrive through its variable.
    for (parameter_row const& row : parameters)
        set_env(row.variable, row.value);
    init({"prog"});

    for (parameter_row const& row : parameters)
        EXPECT_TRUE(row.arrived()) << row.variable;
}

TEST_F(runtime_config_test, output_format_has_its_own_option_and_variable)
{
    // This one option sets two settings, so as a row of the table it would clash with the rows for
    // --log_format and --report_format.
    init({"prog", "--output_format=XML"});
    EXPECT_EQ(rc::log_format(), of_xml);
    EXPECT_EQ(rc::report_format(), of_xml);

    set_env("QUORT_TEST_OUTPUT_FORMAT", "XML");
    init({"prog"});
    EXPECT_EQ(rc::log_format(), of_xml);
    EXPECT_EQ(rc::report_format(), of_xml);
}

// Where the log level comes from, for options in every position and shape.
struct retrieval_case {
    strings args;
    // Null and "" are different cases: "" sets the variable to an empty value, which gives
    // ll_invalid.
    char const* environment; // QUORT_TEST_LOG_LEVEL, or null for unset
    log_level expected;
    // The arguments the program should still find after init, its own name included.
    strings left;
};

class retrieval : public runtime_config_test, public ::testing::WithParamInterface<retrieval_case> {};

TEST_P(retrieval, takes_the_first_matching_option_else_the_environment)
{
    retrieval_case const& c = GetParam();
    // The variable must be set before init, which is when the environment is read.
    if (c.environment)
        set_env("QUORT_TEST_LOG_LEVEL", c.environment);
    init(c.args);
    EXPECT_EQ(rc::log_level(), c.expected);
    EXPECT_EQ(remaining(), c.left);
}

// An option matches only by its exact name, in the same case, followed by an equals sign. A near
// miss has two effects, and each row checks both: the argument stays where it is, and the level
// comes from elsewhere. So "--log_levelx=warning" gives ll_error when the variable says "error",
// while "--log_leve=warning" without a variable gives ll_invalid.
INSTANTIATE_TEST_SUITE_P(
    options, retrieval,
    ::testing::Values(
        // command line beats the environment
        retrieval_case{{"prog", "--log_level=warning"}, "error", ll_warning, {"prog"}},
        retrieval_case{{"prog"}, "error", ll_error, {"prog"}},
        retrieval_case{{"prog", "other"}, "", ll_invalid, {"prog", "other"}},
        // first occurrence consumed, the second left for the program
        retrieval_case{
            {"prog", "--log_level=message", "--log_level=error"}, nullptr, ll_message, {"prog", "--log_level=error"}},
        // not name=value: left alone
        retrieval_case{{"prog", "--log_level"}, "error", ll_error, {"prog", "--log_level"}},
        retrieval_case{{"prog", "--log_level", "warning"}, nullptr, ll_invalid, {"prog", "--log_level", "warning"}},
        retrieval_case{{"prog", "--log_levelx=warning"}, "error", ll_error, {"prog", "--log_levelx=warning"}},
        retrieval_case{{"prog", "--log_level:warning"}, nullptr, ll_invalid, {"prog", "--log_level:warning"}},
        retrieval_case{{"prog", "--LOG_LEVEL=warning"}, "error", ll_error, {"prog", "--LOG_LEVEL=warning"}},
        retrieval_case{{"prog", "--log_leve=warning"}, nullptr, ll_invalid, {"prog", "--log_leve=warning"}},
        retrieval_case{{"prog", "-"}, nullptr, ll_invalid, {"prog", "-"}},
        retrieval_case{{"prog", ""}, nullptr, ll_invalid, {"prog", ""}},
        // the program name is never an option
        retrieval_case{{"--log_level=warning"}, "error", ll_error, {"--log_level=warning"}},
        retrieval_case{{"--log_level=warning", "x"}, nullptr, ll_invalid, {"--log_level=warning", "x"}},
        // an empty value is consumed and the environment not consulted
        retrieval_case{{"prog", "--log_level="}, "error", ll_invalid, {"prog"}},
        // other arguments keep their order around a removal
        retrieval_case{{"prog", "a", "--log_level=all", "b", "c"}, nullptr, ll_success, {"prog", "a", "b", "c"}},
        retrieval_case{{"prog", "a", "b", "--log_level=all"}, nullptr, ll_success, {"prog", "a", "b"}}));

// Bazel's variable names the file only when neither the option nor the
// library's own variable does.
struct junit_case {
    strings args;
    char const* variable; // QUORT_TEST_JUNIT, or null for unset
    char const* bazel;    // XML_OUTPUT_FILE, or null for unset
    // Relative to the working directory; "" means that no file is named.
    char const* expected;
};

class junit_files : public runtime_config_test, public ::testing::WithParamInterface<junit_case> {};

TEST_P(junit_files, come_from_the_option_the_variable_or_bazel)
{
    if (GetParam().variable)
        set_env("QUORT_TEST_JUNIT", GetParam().variable);
    if (GetParam().bazel)
        set_env("XML_OUTPUT_FILE", GetParam().bazel);
    init(GetParam().args);
    // The setting holds the path already joined to the working directory, so the expected name
    // goes through from_here too.
    EXPECT_EQ(rc::junit_file(), from_here(GetParam().expected));
    EXPECT_EQ(remaining(), strings{"prog"});
}

// The last row is the odd one: "--junit=" is taken from the arguments, yet Bazel's file is still
// used. An empty "--log_level=", by contrast, keeps QUORT_TEST_LOG_LEVEL out.
INSTANTIATE_TEST_SUITE_P(
    places, junit_files,
    ::testing::Values(junit_case{{"prog"}, nullptr, nullptr, ""},
                      junit_case{{"prog"}, nullptr, "bazel.xml", "bazel.xml"},
                      junit_case{{"prog"}, "variable.xml", "bazel.xml", "variable.xml"},
                      junit_case{{"prog", "--junit=option.xml"}, "variable.xml", "bazel.xml", "option.xml"},
                      junit_case{{"prog", "--junit=option.xml"}, nullptr, "bazel.xml", "option.xml"},
                      junit_case{{"prog", "--junit="}, nullptr, "bazel.xml", "bazel.xml"}));

TEST_F(runtime_config_test, test_to_run_points_into_its_source)
{
    init({"prog", "--run_test=suite/case"});
    EXPECT_EQ(rc::test_to_run(), "suite/case");
    // The setting is a view into the argument, not a copy: it starts right after the 11 characters
    // of "--run_test=" and ends at the argument's end. The text must therefore outlive the
    // setting, even though init has taken the option out of the list.
    EXPECT_EQ(rc::test_to_run().begin(), stored(1) + std::strlen("--run_test="));
    EXPECT_EQ(rc::test_to_run().end(), stored(1) + std::strlen(stored(1)));

    set_env("QUORT_TESTS_TO_RUN", "from_env");
    init({"prog"});
    // From the environment, the view starts at the very pointer getenv returns, so changing the
    // variable after init can leave the view pointing at stale text.
    EXPECT_EQ(rc::test_to_run().begin(), std::getenv("QUORT_TESTS_TO_RUN"));
    EXPECT_EQ(rc::test_to_run(), "from_env");
}

TEST_F(runtime_config_test, listing_comes_from_the_environment_but_help_does_not)
{
    // Both variables say yes, but only listing may react; help has to be asked for on the command
    // line.
    set_env("QUORT_TEST_LIST_TESTS", "yes");
    set_env("QUORT_TEST_HELP", "yes");
    init({"prog"});
    EXPECT_TRUE(rc::list_tests());
    EXPECT_FALSE(rc::show_help());
    unsetenv("QUORT_TEST_HELP");
}

TEST_F(runtime_config_test, the_filter_points_into_its_source)
{
    // The expression is kept whole, comma and exclamation mark included; init does not split it.
    init({"prog", "--filter=db/*,!db/slow"});
    EXPECT_EQ(rc::test_filter(), "db/*,!db/slow");
    EXPECT_EQ(rc::test_filter().begin(), stored(1) + std::strlen("--filter="));

    set_env("QUORT_TEST_FILTER", "@fast");
    init({"prog"});
    EXPECT_EQ(rc::test_filter().begin(), std::getenv("QUORT_TEST_FILTER"));
}

TEST_F(runtime_config_test, sharding_comes_from_the_environment_alone)
{
    // An argument that looks like a setting of the variable is an ordinary one: it is not read and
    // stays in place.
    init({"prog", "TEST_TOTAL_SHARDS=3"});
    EXPECT_TRUE(rc::total_shards().is_empty());
    EXPECT_EQ(remaining(), (strings{"prog", "TEST_TOTAL_SHARDS=3"}));

    set_env("TEST_TOTAL_SHARDS", "3");
    set_env("TEST_SHARD_INDEX", "1");
    set_env("TEST_SHARD_STATUS_FILE", "/tmp/status");
    init({"prog"});
    // The shard values are kept as text, so the comparison is with "3", not with a number.
    EXPECT_EQ(rc::total_shards(), "3");
    EXPECT_EQ(rc::shard_index(), "1");
    EXPECT_EQ(rc::shard_status_file(), "/tmp/status");
}

} // namespace
