// --fail_fast and --repeat as the command line and the environment give them.
#include <quort/test/unit_test_parameters.hpp>

#include "config/parameter_notes.hpp"
#include "config/usage_error.hpp"

#include "../support/runtime_config_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace rc = quort::unit_test::runtime_config;
using quort::unit_test::ut_detail::usage_error;
using quort_tests::runtime_config_test;

struct repetition_case {
    // Only the options under test; the test adds the program name before them and "--kept" after
    // them.
    std::vector<std::string> args;
    // Null leaves the variable unset, here and in repeat_variable.
    char const* fail_fast_variable;
    char const* repeat_variable;
    bool fail_fast;
    unsigned int repeat;
    // How many warnings the values give.
    std::size_t warnings;
};

class repetition_settings : public runtime_config_test, public ::testing::WithParamInterface<repetition_case> {};

TEST_P(repetition_settings, are_read_and_taken_from_argv)
{
    if (GetParam().fail_fast_variable)
        set_env("QUORT_TEST_FAIL_FAST", GetParam().fail_fast_variable);
    if (GetParam().repeat_variable)
        set_env("QUORT_TEST_REPEAT", GetParam().repeat_variable);
    // The options stand between the program name and an option the library does not know. The last
    // check then shows that the first are taken out and the unknown one is left for the program.
    std::vector<std::string> args = {"prog"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    args.push_back("--kept");
    init(args);
    EXPECT_EQ(rc::fail_fast(), GetParam().fail_fast);
    EXPECT_EQ(rc::repeat(), GetParam().repeat);
    // The count has to belong to this init alone; a warning from an earlier case must not linger.
    EXPECT_EQ(quort::unit_test::ut_detail::parameter_warnings().size(), GetParam().warnings);
    EXPECT_EQ(remaining(), (std::vector<std::string>{"prog", "--kept"}));
}

// Options beat variables: "--fail_fast=no" wins over "yes", and "--repeat=2" over "12". "YES"
// leaves fail_fast off and adds one warning. Leading zeros do not change the number, so "007" is
// 7. 4294967295 is the largest 32-bit unsigned value, and a larger number becomes that value
// without a warning.
INSTANTIATE_TEST_SUITE_P(
    values, repetition_settings,
    ::testing::Values(repetition_case{{}, nullptr, nullptr, false, 1, 0},
                      repetition_case{{"--fail_fast=yes"}, nullptr, nullptr, true, 1, 0},
                      repetition_case{{"--fail_fast=no"}, "yes", nullptr, false, 1, 0},
                      repetition_case{{}, "yes", nullptr, true, 1, 0},
                      // yes and no are exact, as for every switch.
                      repetition_case{{"--fail_fast=YES"}, nullptr, nullptr, false, 1, 1},
                      repetition_case{{"--repeat=1"}, nullptr, nullptr, false, 1, 0},
                      repetition_case{{"--repeat=3", "--fail_fast=yes"}, nullptr, nullptr, true, 3, 0},
                      repetition_case{{}, nullptr, "12", false, 12, 0},
                      repetition_case{{"--repeat=2"}, nullptr, "12", false, 2, 0},
                      repetition_case{{"--repeat=007"}, nullptr, nullptr, false, 7, 0},
                      repetition_case{{"--repeat=4294967295"}, nullptr, nullptr, false, 4294967295u, 0},
                      // Past what the loop can count, as many as it can.
                      repetition_case{{"--repeat=99999999999999999999"}, nullptr, nullptr, false, 4294967295u, 0}));

class bad_repeats : public runtime_config_test, public ::testing::WithParamInterface<char const*> {};

TEST_P(bad_repeats, are_a_usage_error_naming_the_value)
{
    try {
        // The error has to come out of init itself. If init returns, FAIL marks the test as failed
        // and leaves it.
        init({"prog", std::string("--repeat=") + GetParam()});
        FAIL() << "no usage error for " << GetParam();
    } catch (usage_error const& ex) {
        EXPECT_EQ(std::string(ex.what()), std::string("--repeat takes a positive number, not \"") + GetParam() + "\"");
    }
}

// The whole value must be digits and more than zero: a sign, a leading space, a fraction or a
// trailing letter is refused, and so is zero however it is written.
INSTANTIATE_TEST_SUITE_P(values, bad_repeats, ::testing::Values("0", "000", "-1", "+2", "two", "4x", " 4", "2.5"));

TEST_F(runtime_config_test, a_bad_repeat_in_the_environment_names_the_variable)
{
    set_env("QUORT_TEST_REPEAT", "x");
    try {
        init({"prog"});
        FAIL() << "no usage error";
    } catch (usage_error const& ex) {
        // The message starts with the source that held the bad value, here the variable instead of
        // --repeat.
        EXPECT_EQ(std::string(ex.what()), "QUORT_TEST_REPEAT takes a positive number, not \"x\"");
    }
}

TEST_F(runtime_config_test, an_empty_repeat_option_needs_a_value)
{
    // An empty value does not throw as "0" does. The count stays 1, and the problem is kept for
    // parameter_usage_problem, which has to be asked after init.
    init({"prog", "--repeat="});
    EXPECT_EQ(rc::repeat(), 1u);
    EXPECT_EQ(quort::unit_test::ut_detail::parameter_usage_problem(), "option \"--repeat=\" needs a value: --repeat=N");
}

} // namespace
