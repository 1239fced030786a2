/*
 * Checks how the runtime settings are read from the command line and the environment. The fixture
 * clears the library's variables before a test and restores them afterwards; its init() builds an
 * argument array, hands it to rc::init and keeps it, so a test can look at both the settings and
 * the arguments left for the program. The settings are global and are read afresh by the next
 * init. Most of the file consists of tables, run as parameterized tests, that fix precedence,
 * accepted words, number ranges and what is removed from the arguments. The rest covers the state
 * before init, the number conversion and the settings that point into their source text.
 */
#include <quort/test/unit_test_parameters.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace quort::unit_test;
namespace rc = quort::unit_test::runtime_config;

using strings = std::vector<std::string>;

// The fixture removes and restores exactly these names. One that is missing here would let the
// caller's environment influence the results.
char const* const all_variables[] = {
    "QUORT_TEST_LOG_LEVEL",     "QUORT_TEST_RESULT_CODE", "QUORT_TEST_REPORT_LEVEL",  "QUORT_TESTS_TO_RUN",
    "QUORT_TEST_SAVE_PATTERN",  "QUORT_TEST_BUILD_INFO",  "QUORT_TEST_SHOW_PROGRESS", "QUORT_TEST_CATCH_SYSTEM_ERRORS",
    "QUORT_TEST_REPORT_FORMAT", "QUORT_TEST_LOG_FORMAT",  "QUORT_TEST_OUTPUT_FORMAT", "QUORT_TEST_DETECT_MEMORY_LEAK",
    "QUORT_TEST_RANDOM",        "QUORT_TEST_FILTER",      "QUORT_TEST_LIST_TESTS",    "TEST_TOTAL_SHARDS",
    "TEST_SHARD_INDEX",         "TEST_SHARD_STATUS_FILE", "QUORT_TEST_JUNIT",         "QUORT_TEST_COLOR_OUTPUT",
    "XML_OUTPUT_FILE",
};

// Starts every test from an environment without the library's variables and
// puts back whatever the caller had when the test ends.
class runtime_config_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (char const* name : all_variables) {
            char const* value = std::getenv(name);
            // The value is copied before unsetenv, after which the pointer from getenv may no
            // longer be used. The optional keeps an unset variable apart from one set to an empty
            // string.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }

    void TearDown() override
    {
        // A variable that was unset before is removed again, not set to an empty string, so the
        // caller's environment comes back as it was.
        for (auto const& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    static void set_env(char const* name, char const* value) { ASSERT_EQ(setenv(name, value, 1), 0) << name; }

    // Runs init over a copy of args; the copy stays alive for the test, since
    // the settings point into it.
    void init(strings const& args)
    {
        // The strings must be in place before pointers to them are taken. Assigning over an
        // earlier call's strings invalidates the old pointers, and with them the settings that
        // point there.
        m_storage = args;
        m_argv.clear();
        for (std::string& arg : m_storage)
            m_argv.push_back(arg.data());
        // Ends the array with a null pointer as main's argv does; m_argc does not count it.
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_storage.size());
        // Consumed options are taken out of m_argv and m_argc goes down accordingly. m_storage
        // keeps the complete list.
        rc::init(&m_argc, m_argv.data());
    }

    // What the test program sees after init, checked to be null-terminated.
    strings remaining() const
    {
        // The terminator has to move down with the count. at() throws if the count should ever lie
        // outside the array.
        EXPECT_EQ(m_argv.at(static_cast<std::size_t>(m_argc)), nullptr);
        return strings(m_argv.begin(), m_argv.begin() + m_argc);
    }

    // The index counts the arguments as they were given to init, before removals, because
    // m_storage is not shortened.
    char const* stored(std::size_t index) const { return m_storage.at(index).c_str(); }

private:
    std::vector<std::pair<char const*, std::optional<std::string>>> m_saved;
    strings m_storage;
    std::vector<char*> m_argv;
    int m_argc = 0;
};

// The state after init with nothing given. The two levels read as invalid, which stands for "not
// given", while catching system errors and the leak setting are on.
void expect_defaults()
{
    EXPECT_EQ(rc::log_level(), ll_invalid);
    EXPECT_EQ(rc::report_level(), rl_invalid);
    EXPECT_EQ(rc::log_format(), of_clf);
    EXPECT_EQ(rc::report_format(), of_clf);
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
    // The threadsafe style starts the program anew for the child, so earlier init calls in this
    // process do not show. The values differ from the defaults: catching system errors is off and
    // the leak setting is 0, not 1. The pattern is anchored because "not zero" also contains
    // "zero".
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
    // Null pointers mean that there is no command line to search or shorten.
    rc::init(nullptr, nullptr);
    EXPECT_EQ(rc::log_level(), ll_error);

    unsetenv("QUORT_TEST_LOG_LEVEL");
    // A second init starts over: with the variable gone, the level returns to ll_invalid and does
    // not keep the earlier ll_error.
    rc::init(nullptr, nullptr);
    expect_defaults();
}

// One row per parameter: its variable, its option, a value and the check that
// the value arrived in the right setting.
struct parameter_row {
    char const* variable;
    char const* option;
    char const* value;
    // A plain function pointer, to which the captureless lambdas in the table convert.
    bool (*arrived)();
};

// The values are chosen to differ from the defaults, so a parameter that was never read fails its
// check. For example, the leak setting uses 77 where the default is 1, and catch_system_errors
// uses "no" where the default is on.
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
    {"QUORT_TEST_JUNIT", "--junit", "out/r.xml", [] { return rc::junit_file() == "out/r.xml"; }},
    {"QUORT_TEST_COLOR_OUTPUT", "--color_output", "no", [] { return rc::color_output() == co_no; }},
};

TEST_F(runtime_config_test, every_option_is_read_and_removed)
{
    // A foreign argument follows each option, so options are removed from between arguments that
    // must stay. With 14 parameters, 30 arguments go in and 16 remain: the program name, "first"
    // and 14 times "kept".
    strings args{"prog", "first"};
    for (parameter_row const& row : parameters) {
        args.push_back(std::string(row.option) + "=" + row.value);
        args.push_back("kept");
    }
    init(args);

    for (parameter_row const& row : parameters)
        EXPECT_TRUE(row.arrived()) << row.option;
    strings expected{"prog", "first"};
    expected.insert(expected.end(), std::size(parameters), "kept");
    EXPECT_EQ(remaining(), expected);
}

TEST_F(runtime_config_test, every_variable_is_read)
{
    // Uses the same table as the option test, this time with no option on the command line, so the
    // values can only come from the variables.
    for (parameter_row const& row : parameters)
        set_env(row.variable, row.value);
    init({"prog"});

    for (parameter_row const& row : parameters)
        EXPECT_TRUE(row.arrived()) << row.variable;
}

TEST_F(runtime_config_test, output_format_has_its_own_option_and_variable)
{
    // Kept out of the table because this parameter sets both formats, which would hide whether
    // log_format and report_format arrived on their own.
    init({"prog", "--output_format=XML"});
    EXPECT_EQ(rc::log_format(), of_xml);
    EXPECT_EQ(rc::report_format(), of_xml);

    set_env("QUORT_TEST_OUTPUT_FORMAT", "XML");
    // Without the option, this init can get XML only from the variable, since the formats of the
    // previous init are not carried over.
    init({"prog"});
    EXPECT_EQ(rc::log_format(), of_xml);
    EXPECT_EQ(rc::report_format(), of_xml);
}

// Where the log level comes from, for options in every position and shape.
struct retrieval_case {
    strings args;
    char const* environment; // QUORT_TEST_LOG_LEVEL, or null for unset
    log_level expected;
    // What the program should still see after init, with the program name in front.
    strings left;
};

class retrieval : public runtime_config_test, public ::testing::WithParamInterface<retrieval_case> {};

// Checks the level and the remaining arguments together, since an option could be read correctly
// and still be left in place, or be removed without being read.
TEST_P(retrieval, takes_the_first_matching_option_else_the_environment)
{
    retrieval_case const& c = GetParam();
    if (c.environment)
        set_env("QUORT_TEST_LOG_LEVEL", c.environment);
    init(c.args);
    EXPECT_EQ(rc::log_level(), c.expected);
    EXPECT_EQ(remaining(), c.left);
}

// The near misses show that the name must match in full and in case, with = right after it:
// "--log_leve", "--log_levelx", "--LOG_LEVEL" and "--log_level:" all stay with the program. In
// such a row the level comes from the environment if it is set there and is ll_invalid otherwise.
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

struct level_case {
    char const* word;
    log_level expected;
};

class log_level_words : public runtime_config_test, public ::testing::WithParamInterface<level_case> {};

// Only the option is set, so ll_invalid here means that the word was not recognised.
TEST_P(log_level_words, match_case_insensitively)
{
    init({"prog", std::string("--log_level=") + GetParam().word});
    EXPECT_EQ(rc::log_level(), GetParam().expected) << GetParam().word;
}

// "all" and "success" name the same level. "al" and "alll" show that the whole word must match,
// and "fatal error" that the underscore is required. An unknown word does not throw; it gives
// ll_invalid.
INSTANTIATE_TEST_SUITE_P(words, log_level_words,
                         ::testing::Values(level_case{"all", ll_success}, level_case{"ALL", ll_success},
                                           level_case{"All", ll_success}, level_case{"success", ll_success},
                                           level_case{"test_suite", ll_test_suite}, level_case{"Message", ll_message},
                                           level_case{"warning", ll_warning}, level_case{"ERROR", ll_error},
                                           level_case{"cpp_exception", ll_cpp_exception},
                                           level_case{"system_error", ll_system_error},
                                           level_case{"fatal_error", ll_fatal_error}, level_case{"nothing", ll_nothing},
                                           level_case{"al", ll_invalid}, level_case{"alll", ll_invalid},
                                           level_case{"fatal error", ll_invalid}, level_case{"bogus", ll_invalid}));

struct report_case {
    char const* word;
    report_level expected;
};

class report_level_words : public runtime_config_test, public ::testing::WithParamInterface<report_case> {};

TEST_P(report_level_words, match_case_insensitively)
{
    init({"prog", std::string("--report_level=") + GetParam().word});
    EXPECT_EQ(rc::report_level(), GetParam().expected) << GetParam().word;
}

// An empty value and an unknown word both give rl_invalid. "none" is not another spelling of "no".
INSTANTIATE_TEST_SUITE_P(words, report_level_words,
                         ::testing::Values(report_case{"no", rl_no}, report_case{"NO", rl_no},
                                           report_case{"short", rl_short}, report_case{"confirm", rl_confirm},
                                           report_case{"Detailed", rl_detailed}, report_case{"DETAILED", rl_detailed},
                                           report_case{"detaile", rl_invalid}, report_case{"none", rl_invalid},
                                           report_case{"", rl_invalid}));

// Holds the arguments and the two formats that should result, because --output_format acts on both
// at once.
struct format_case {
    strings args;
    output_format log;
    output_format report;
};

class formats : public runtime_config_test, public ::testing::WithParamInterface<format_case> {};

TEST_P(formats, output_format_overrides_both_unless_empty)
{
    init(GetParam().args);
    EXPECT_EQ(rc::log_format(), GetParam().log);
    EXPECT_EQ(rc::report_format(), GetParam().report);
}

// HRF and CLF both select of_clf, and so does an unknown word such as "xmll". A non-empty
// --output_format wins wherever it stands, even when it is unknown: with "bogus", both formats
// become of_clf although XML was asked for separately. Only an empty one leaves the separate
// options in force.
INSTANTIATE_TEST_SUITE_P(
    words, formats,
    ::testing::Values(
        format_case{{"prog", "--log_format=XML"}, of_xml, of_clf},
        format_case{{"prog", "--report_format=xml"}, of_clf, of_xml},
        format_case{{"prog", "--log_format=Xml", "--report_format=HRF"}, of_xml, of_clf},
        format_case{{"prog", "--log_format=xmll", "--report_format=clf"}, of_clf, of_clf},
        format_case{{"prog", "--output_format=XML", "--log_format=CLF", "--report_format=HRF"}, of_xml, of_xml},
        format_case{{"prog", "--log_format=XML", "--report_format=XML", "--output_format=bogus"}, of_clf, of_clf},
        format_case{{"prog", "--log_format=XML", "--output_format=HRF"}, of_clf, of_clf},
        format_case{{"prog", "--log_format=XML", "--output_format="}, of_xml, of_clf}));

struct flag_case {
    char const* argument;
    // The getter to call after init, which lets one test body serve settings of different names.
    bool (*setting)();
    bool expected;
};

class flags : public runtime_config_test, public ::testing::WithParamInterface<flag_case> {};

TEST_P(flags, words_are_exact_and_case_sensitive)
{
    init({"prog", GetParam().argument});
    EXPECT_EQ(GetParam().setting(), GetParam().expected) << GetParam().argument;
}

// A setting leaves its default only on one exact word: "yes" turns on progress, pattern saving and
// build info, while "no" turns off catching system errors and the result code. Anything else keeps
// the default, so "--catch_system_errors=NO" still catches and "--show_progress=YES" shows
// nothing.
INSTANTIATE_TEST_SUITE_P(words, flags,
                         ::testing::Values(flag_case{"--show_progress=yes", rc::show_progress, true},
                                           flag_case{"--show_progress=YES", rc::show_progress, false},
                                           flag_case{"--show_progress=Yes", rc::show_progress, false},
                                           flag_case{"--show_progress=yess", rc::show_progress, false},
                                           flag_case{"--show_progress=", rc::show_progress, false},
                                           flag_case{"--save_pattern=yes", rc::save_pattern, true},
                                           flag_case{"--save_pattern=no", rc::save_pattern, false},
                                           flag_case{"--build_info=yes", rc::show_build_info, true},
                                           flag_case{"--build_info=ye", rc::show_build_info, false},
                                           flag_case{"--catch_system_errors=no", rc::catch_sys_errors, false},
                                           flag_case{"--catch_system_errors=No", rc::catch_sys_errors, true},
                                           flag_case{"--catch_system_errors=NO", rc::catch_sys_errors, true},
                                           flag_case{"--catch_system_errors=", rc::catch_sys_errors, true},
                                           flag_case{"--catch_system_errors=yes", rc::catch_sys_errors, true},
                                           flag_case{"--result_code=no", rc::no_result_code, true},
                                           flag_case{"--result_code=No", rc::no_result_code, false},
                                           flag_case{"--result_code=0", rc::no_result_code, false},
                                           flag_case{"--result_code=yes", rc::no_result_code, false}));

// Bazel's variable names the file only when neither the option nor the
// library's own variable does.
struct junit_case {
    // The three sources a row can fill, strongest first: the option, the library's variable and
    // Bazel's variable.
    strings args;
    char const* variable; // QUORT_TEST_JUNIT, or null for unset
    char const* bazel;    // XML_OUTPUT_FILE, or null for unset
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
    // When no source is given the name is empty, not null; the first row of the table expects
    // that.
    EXPECT_EQ(rc::junit_file(), GetParam().expected);
    EXPECT_EQ(remaining(), strings{"prog"});
}

// The rows add one source at a time to show the precedence. In the last one the empty option is
// removed from the arguments but does not keep Bazel's name out, so the result is "bazel.xml".
INSTANTIATE_TEST_SUITE_P(
    places, junit_files,
    ::testing::Values(junit_case{{"prog"}, nullptr, nullptr, ""},
                      junit_case{{"prog"}, nullptr, "bazel.xml", "bazel.xml"},
                      junit_case{{"prog"}, "variable.xml", "bazel.xml", "variable.xml"},
                      junit_case{{"prog", "--junit=option.xml"}, "variable.xml", "bazel.xml", "option.xml"},
                      junit_case{{"prog", "--junit=option.xml"}, nullptr, "bazel.xml", "option.xml"},
                      junit_case{{"prog", "--junit="}, nullptr, "bazel.xml", "bazel.xml"}));

struct color_case {
    char const* argument;
    color_output expected;
};

class color_words : public runtime_config_test, public ::testing::WithParamInterface<color_case> {};

TEST_P(color_words, yes_and_no_are_exact_and_anything_else_is_auto)
{
    init({"prog", GetParam().argument});
    EXPECT_EQ(rc::color_output(), GetParam().expected) << GetParam().argument;
}

// There is no invalid colour setting: "YES" and "never" give co_auto just as "auto" and the empty
// value do.
INSTANTIATE_TEST_SUITE_P(
    words, color_words,
    ::testing::Values(color_case{"--color_output=yes", co_yes}, color_case{"--color_output=no", co_no},
                      color_case{"--color_output=auto", co_auto}, color_case{"--color_output=", co_auto},
                      color_case{"--color_output=YES", co_auto}, color_case{"--color_output=never", co_auto}));

struct seed_case {
    char const* value;
    unsigned int expected;
};

class seeds : public runtime_config_test, public ::testing::WithParamInterface<seed_case> {};

TEST_P(seeds, whole_unsigned_numbers_are_accepted)
{
    init({"prog", std::string("--random=") + GetParam().value});
    EXPECT_EQ(rc::random_seed(), GetParam().expected) << GetParam().value;
}

// 4294967295 is the largest 32-bit unsigned value and must still fit. An empty value gives the
// default 0 and does not throw.
INSTANTIATE_TEST_SUITE_P(values, seeds,
                         ::testing::Values(seed_case{"42", 42u}, seed_case{"", 0u}, seed_case{"0", 0u},
                                           seed_case{"4294967295", std::numeric_limits<unsigned int>::max()}));

class bad_seeds : public runtime_config_test, public ::testing::WithParamInterface<char const*> {};

// Unlike an unknown level or format word, a malformed seed is not replaced by a default; the
// exception leaves init.
TEST_P(bad_seeds, make_init_throw)
{
    EXPECT_THROW(init({"prog", std::string("--random=") + GetParam()}), quort::bad_lexical_cast) << GetParam();
}

// The whole text must be a number, so a space on either side, a letter at either end or a sign
// alone is refused. 4294967296 is one more than the largest 32-bit unsigned value, and the
// 20-digit number does not fit 64 bits either.
INSTANTIATE_TEST_SUITE_P(values, bad_seeds,
                         ::testing::Values(" 42", "42 ", "42x", "x42", "4 2", "x", "-", "+", " ", "4294967296",
                                           "99999999999999999999"));

TEST_F(runtime_config_test, a_bad_seed_keeps_the_settings_read_before_it)
{
    // Puts the settings at their defaults first, so that what is seen after the failing call does
    // not come from an earlier test.
    init({"prog"});
    EXPECT_THROW(init({"prog", "--show_progress=yes", "--run_test=case_a", "--random=7x", "--log_level=error"}),
                 quort::bad_lexical_cast);
    EXPECT_TRUE(rc::show_progress());
    EXPECT_EQ(rc::test_to_run(), "case_a");
    // The level had not been read when the seed threw, so it is still ll_invalid and its option is
    // still among the arguments.
    EXPECT_EQ(rc::log_level(), ll_invalid);
    // The bad seed option itself has been removed, and the array is properly terminated in spite
    // of the exception.
    EXPECT_EQ(remaining(), (strings{"prog", "--log_level=error"}));
}

TEST(bad_lexical_cast, names_both_types_and_says_why)
{
    try {
        quort::lexical_cast<unsigned int>(const_string("abc"));
        // Reached only if the conversion returned, which would be the failure.
        FAIL() << "no exception";
    } catch (std::bad_cast const& e) {
        EXPECT_STREQ(e.what(), "bad lexical cast: source type value could not be interpreted as target");
        // The handler catches std::bad_cast to show that the exception can be handled through that
        // base. The cast of the reference then throws by itself if the object is of another type.
        auto const& cast = dynamic_cast<quort::bad_lexical_cast const&>(e);
        EXPECT_EQ(cast.source_type(), typeid(const_string));
        EXPECT_EQ(cast.target_type(), typeid(unsigned int));
    }
    // Empty text is an error for the conversion itself, although an empty --random= is accepted
    // and gives 0.
    EXPECT_THROW(quort::lexical_cast<unsigned int>(const_string()), quort::bad_lexical_cast);
}

TEST(lexical_cast, reads_only_the_given_range)
{
    char const text[] = "12345";
    // The range ends after "123", with "45" directly behind it and no terminator in between, so a
    // conversion that looked for the null would return 12345.
    EXPECT_EQ(quort::lexical_cast<unsigned int>(const_string(text, text + 3)), 123u);
}

struct leak_case {
    char const* value;
    long expected;
};

class memory_leaks : public runtime_config_test, public ::testing::WithParamInterface<leak_case> {};

TEST_P(memory_leaks, are_read_as_signed_32_bit_numbers)
{
    init({"prog", std::string("--detect_memory_leak=") + GetParam().value});
    EXPECT_EQ(rc::detect_memory_leak(), GetParam().expected) << GetParam().value;
}

// Out-of-range numbers wrap to 32 bits: 2147483648 becomes the smallest negative value, and
// 4294967306, which is 4294967296 + 10, becomes 10. Characters are not checked either: in "1a" the
// a has code 97, less 48 for '0' gives 49, and 1 * 10 + 49 = 59. An empty value keeps the default
// 1, while a lone minus gives 0. The lowest value is written as a subtraction because 2147483648
// does not fit a 32-bit long.
INSTANTIATE_TEST_SUITE_P(values, memory_leaks,
                         ::testing::Values(leak_case{"-5", -5}, leak_case{"12", 12}, leak_case{"", 1},
                                           leak_case{"0", 0}, leak_case{"-", 0}, leak_case{"2147483647", 2147483647},
                                           leak_case{"2147483648", -2147483647L - 1}, leak_case{"4294967306", 10},
                                           leak_case{"1a", 59}));

TEST_F(runtime_config_test, test_to_run_points_into_its_source)
{
    init({"prog", "--run_test=suite/case"});
    EXPECT_EQ(rc::test_to_run(), "suite/case");
    // Compares addresses, not text: the setting is a view that starts right after the = of the
    // argument and ends at its terminator. The argument's text must therefore outlive the setting,
    // even though its pointer has been taken out of argv.
    EXPECT_EQ(rc::test_to_run().begin(), stored(1) + std::strlen("--run_test="));
    EXPECT_EQ(rc::test_to_run().end(), stored(1) + std::strlen(stored(1)));

    set_env("QUORT_TESTS_TO_RUN", "from_env");
    init({"prog"});
    // From the environment the view points at the variable's own text, so changing or removing the
    // variable after init would leave the setting dangling.
    EXPECT_EQ(rc::test_to_run().begin(), std::getenv("QUORT_TESTS_TO_RUN"));
    EXPECT_EQ(rc::test_to_run(), "from_env");
}

TEST_F(runtime_config_test, the_switches_need_no_value)
{
    // A bare switch counts as yes and is removed, while "own" between the two stays.
    init({"prog", "--list_tests", "own", "--help"});
    EXPECT_TRUE(rc::list_tests());
    EXPECT_TRUE(rc::show_help());
    EXPECT_EQ(remaining(), (strings{"prog", "own"}));

    init({"prog", "--list_tests=yes"});
    EXPECT_TRUE(rc::list_tests());
    EXPECT_FALSE(rc::show_help());
    EXPECT_EQ(remaining(), strings{"prog"});

    // The two switches differ: --list_tests takes a value, so "=no" is understood and removed,
    // whereas --help with a value is not recognised and stays with the program. "--list_testsx"
    // stays because the name must match in full.
    init({"prog", "--list_tests=no", "--help=yes", "--list_testsx"});
    EXPECT_FALSE(rc::list_tests());
    EXPECT_FALSE(rc::show_help());
    EXPECT_EQ(remaining(), (strings{"prog", "--help=yes", "--list_testsx"}));
}

TEST_F(runtime_config_test, listing_comes_from_the_environment_but_help_does_not)
{
    set_env("QUORT_TEST_LIST_TESTS", "yes");
    set_env("QUORT_TEST_HELP", "yes");
    init({"prog"});
    EXPECT_TRUE(rc::list_tests());
    EXPECT_FALSE(rc::show_help());
    // The fixture's list does not contain this name, so the test has to remove it itself.
    unsetenv("QUORT_TEST_HELP");
}

TEST_F(runtime_config_test, the_filter_points_into_its_source)
{
    init({"prog", "--filter=db/*,!db/slow"});
    EXPECT_EQ(rc::test_filter(), "db/*,!db/slow");
    // As with --run_test, the filter is not copied: it starts inside the stored argument, just
    // after the =.
    EXPECT_EQ(rc::test_filter().begin(), stored(1) + std::strlen("--filter="));

    set_env("QUORT_TEST_FILTER", "@fast");
    init({"prog"});
    EXPECT_EQ(rc::test_filter().begin(), std::getenv("QUORT_TEST_FILTER"));
}

TEST_F(runtime_config_test, sharding_comes_from_the_environment_alone)
{
    // An argument that merely looks like the variable is neither read nor removed.
    init({"prog", "TEST_TOTAL_SHARDS=3"});
    EXPECT_TRUE(rc::total_shards().is_empty());
    EXPECT_EQ(remaining(), (strings{"prog", "TEST_TOTAL_SHARDS=3"}));

    set_env("TEST_TOTAL_SHARDS", "3");
    set_env("TEST_SHARD_INDEX", "1");
    set_env("TEST_SHARD_STATUS_FILE", "/tmp/status");
    init({"prog"});
    // The shard values are handed on as the text found in the environment, which is why they are
    // compared with strings and not numbers.
    EXPECT_EQ(rc::total_shards(), "3");
    EXPECT_EQ(rc::shard_index(), "1");
    EXPECT_EQ(rc::shard_status_file(), "/tmp/status");
}

} // namespace
