/*
 * Checks which words the settings accept on the command line and what any other word gives. Each
 * parameterized suite pairs arguments with expected values; its test runs them through the
 * fixture's init and then reads the settings, which init replaces on every call. Words for levels
 * and formats match in any case, while the yes and no of flags and colour must be exact. A wrong
 * word does not stop init: a level becomes invalid, a format falls back to of_clf, a flag keeps
 * its default and colour becomes auto. The last test covers switches that can stand without a
 * value.
 */
#include <quort/test/unit_test_parameters.hpp>

#include "../support/runtime_config_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quort::unit_test;
namespace rc = quort::unit_test::runtime_config;

using quort_tests::runtime_config_test;
using strings = std::vector<std::string>;

struct level_case {
    char const* word;
    log_level expected;
};

class log_level_words : public runtime_config_test, public ::testing::WithParamInterface<level_case> {};

TEST_P(log_level_words, match_case_insensitively)
{
    // Written as a single name=value argument, since a value passed as a separate argument is not
    // read.
    init({"prog", std::string("--log_level=") + GetParam().word});
    EXPECT_EQ(rc::log_level(), GetParam().expected) << GetParam().word;
}

// "al" and "alll" are one letter short of and one letter past "all", so neither a prefix nor a
// longer word may match. "all" and "success" are two words for the same level. The underscore is
// part of the word: "fatal error" with a space is invalid.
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

// "none" starts with "no" but is not a form of it, and "detaile" shows that a word cut short is
// not completed. An empty word gives the same rl_invalid as an unknown one.
INSTANTIATE_TEST_SUITE_P(words, report_level_words,
                         ::testing::Values(report_case{"no", rl_no}, report_case{"NO", rl_no},
                                           report_case{"short", rl_short}, report_case{"confirm", rl_confirm},
                                           report_case{"Detailed", rl_detailed}, report_case{"DETAILED", rl_detailed},
                                           report_case{"detaile", rl_invalid}, report_case{"none", rl_invalid},
                                           report_case{"", rl_invalid}));

struct format_case {
    // The whole argument list rather than one word, because the three format options affect each
    // other.
    strings args;
    output_format log;
    output_format report;
};

class formats : public runtime_config_test, public ::testing::WithParamInterface<format_case> {};

TEST_P(formats, output_format_overrides_both_unless_empty)
{
    init(GetParam().args);
    // Both formats are read in every case, so an option meant for one of them cannot change the
    // other unnoticed.
    EXPECT_EQ(rc::log_format(), GetParam().log);
    EXPECT_EQ(rc::report_format(), GetParam().report);
}

// A non-empty --output_format wins wherever it stands. With XML it turns CLF and HRF into of_xml
// for both; with "bogus" it still overrides two valid XML options and leaves both at of_clf. An
// empty one changes nothing, so --log_format=XML keeps of_xml and the report keeps its default.
// HRF gives of_clf, the same result as an unknown word.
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
        format_case{{"prog", "--log_format=XML", "--output_format="}, of_xml, of_clf},
        // TAP is a log format only: the report takes none, and with
        // --output_format goes plain.
        format_case{{"prog", "--log_format=TAP"}, of_tap, of_clf},
        format_case{{"prog", "--log_format=tap", "--report_format=XML"}, of_tap, of_xml},
        format_case{{"prog", "--report_format=TAP"}, of_clf, of_clf},
        format_case{{"prog", "--output_format=Tap", "--report_format=XML", "--log_format=XML"}, of_tap, of_clf}));

struct flag_case {
    char const* argument;
    // The function that reads the setting, called after init. Holding it in the row lets one suite
    // cover flags that yes turns on and flags that no turns off.
    bool (*setting)();
    // What the reader returns, not what the word says: "--result_code=no" expects true, because
    // the reader is no_result_code.
    bool expected;
};

class flags : public runtime_config_test, public ::testing::WithParamInterface<flag_case> {};

TEST_P(flags, words_are_exact_and_case_sensitive)
{
    init({"prog", GetParam().argument});
    EXPECT_EQ(GetParam().setting(), GetParam().expected) << GetParam().argument;
}

// Each flag reacts to one exact word, and any other leaves its default. Progress, pattern saving
// and build info become true only on "yes"; catching system errors becomes false only on "no", so
// "No" leaves it on; no_result_code becomes true only on "no", so "0" has no effect.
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

// Capitals, an empty value and an unknown word such as "never" all end as co_auto, with no
// failure. The row for "auto" would therefore pass even if that word were not recognized.
INSTANTIATE_TEST_SUITE_P(
    words, color_words,
    ::testing::Values(color_case{"--color_output=yes", co_yes}, color_case{"--color_output=no", co_no},
                      color_case{"--color_output=auto", co_auto}, color_case{"--color_output=", co_auto},
                      color_case{"--color_output=YES", co_auto}, color_case{"--color_output=never", co_auto}));

TEST_F(runtime_config_test, the_switches_need_no_value)
{
    // Standing alone, both switches count as given and are removed, while the program's own
    // argument between them stays.
    init({"prog", "--list_tests", "own", "--help"});
    EXPECT_TRUE(rc::list_tests());
    EXPECT_TRUE(rc::show_help());
    EXPECT_EQ(remaining(), (strings{"prog", "own"}));

    // The new init starts over: show_help is false again, although the call before had turned it
    // on.
    init({"prog", "--list_tests=yes"});
    EXPECT_TRUE(rc::list_tests());
    EXPECT_FALSE(rc::show_help());
    EXPECT_EQ(remaining(), strings{"prog"});

    // Listing takes a value, so "--list_tests=no" is consumed and turns it off. Help takes none,
    // so "--help=yes" does not match: it stays in the arguments and help remains off.
    // "--list_testsx" is simply another name.
    init({"prog", "--list_tests=no", "--help=yes", "--list_testsx"});
    EXPECT_FALSE(rc::list_tests());
    EXPECT_FALSE(rc::show_help());
    EXPECT_EQ(remaining(), (strings{"prog", "--help=yes", "--list_testsx"}));
}

} // namespace
