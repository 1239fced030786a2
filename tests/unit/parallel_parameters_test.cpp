/*
 * Checks how the --isolate and --jobs options and the QUORT_TEST_JOBS variable turn into the
 * isolate and jobs settings. Tests build an argument list, pass it through the fixture's init and
 * read the settings back. Values that are not a job count must end in a usage_error that quotes
 * them.
 */
#include <quort/test/unit_test_parameters.hpp>

#include "config/usage_error.hpp"

#include "../support/runtime_config_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace rc = quort::unit_test::runtime_config;
using quort::unit_test::ut_detail::usage_error;
using quort_tests::runtime_config_test;

struct parallel_case {
    std::vector<std::string> args;
    // Null leaves the variable unset.
    char const* jobs_variable;
    bool isolate;
    unsigned int jobs;
};

class parallel_settings : public runtime_config_test, public ::testing::WithParamInterface<parallel_case> {};

TEST_P(parallel_settings, are_read_and_taken_from_argv)
{
    if (GetParam().jobs_variable)
        set_env("QUORT_TEST_JOBS", GetParam().jobs_variable);
    std::vector<std::string> args = {"prog"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // An argument the library does not know must survive, while the options before it are taken
    // out of argv.
    args.push_back("--kept");
    init(args);
    EXPECT_EQ(rc::isolate(), GetParam().isolate);
    EXPECT_EQ(rc::jobs(), GetParam().jobs);
    EXPECT_EQ(remaining(), (std::vector<std::string>{"prog", "--kept"}));
}

// Giving a job count turns isolation on, even for 1 and even against --isolate=no. The option
// beats the variable, so 2 wins over 5. Leading zeros are dropped, so 007 is 7, and a number too
// large to hold is capped at 1000000. An empty --jobs= leaves both defaults, and --isolate takes
// only the exact spelling "yes".
INSTANTIATE_TEST_SUITE_P(
    values, parallel_settings,
    ::testing::Values(parallel_case{{}, nullptr, false, 1}, parallel_case{{"--isolate=yes"}, nullptr, true, 1},
                      parallel_case{{"--isolate=no"}, nullptr, false, 1},
                      parallel_case{{"--isolate=Yes"}, nullptr, false, 1},
                      parallel_case{{"--jobs=1"}, nullptr, true, 1}, parallel_case{{"--jobs=12"}, nullptr, true, 12},
                      parallel_case{{"--isolate=no", "--jobs=3"}, nullptr, true, 3}, parallel_case{{}, "5", true, 5},
                      parallel_case{{"--jobs=2"}, "5", true, 2}, parallel_case{{"--jobs=007"}, nullptr, true, 7},
                      parallel_case{{"--jobs=99999999999999999999"}, nullptr, true, 1000000},
                      parallel_case{{"--jobs="}, nullptr, false, 1}));

TEST_F(runtime_config_test, jobs_auto_is_one_per_processor_online)
{
    init({"prog", "--jobs=auto"});
    EXPECT_TRUE(rc::isolate());
    // Asks the system itself, so the expected count follows the machine the test runs on.
    EXPECT_EQ(rc::jobs(), static_cast<unsigned int>(sysconf(_SC_NPROCESSORS_ONLN)));
}

class bad_jobs : public runtime_config_test, public ::testing::WithParamInterface<char const*> {};

TEST_P(bad_jobs, are_a_usage_error_naming_the_value)
{
    try {
        init({"prog", std::string("--jobs=") + GetParam()});
        FAIL() << "no usage error for " << GetParam();
    } catch (usage_error const& ex) {
        EXPECT_EQ(std::string(ex.what()),
                  std::string("--jobs takes a positive number or auto, not \"") + GetParam() + "\"");
    }
}

// Zero in any length, signs, a leading space, trailing letters and another case of "auto" are all
// refused, and the message repeats the value unchanged.
INSTANTIATE_TEST_SUITE_P(values, bad_jobs, ::testing::Values("0", "000", "-1", "+2", "two", "4x", " 4", "Auto"));

} // namespace
