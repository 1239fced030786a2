// Bazel's test filter, TESTBRIDGE_TEST_ONLY, is the filter when neither
// --filter nor the library's own variable gives one.
#include <quort/test/unit_test_parameters.hpp>

#include "../support/runtime_config_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace rc = quort::unit_test::runtime_config;

struct filter_case {
    std::vector<std::string> args;
    char const* variable; // QUORT_TEST_FILTER, or null for unset
    char const* bazel;    // TESTBRIDGE_TEST_ONLY, or null for unset
    char const* expected;
};

class bazel_filter : public quort_tests::runtime_config_test, public ::testing::WithParamInterface<filter_case> {};

TEST_P(bazel_filter, comes_after_the_option_and_the_variable)
{
    if (GetParam().variable)
        set_env("QUORT_TEST_FILTER", GetParam().variable);
    if (GetParam().bazel)
        set_env("TESTBRIDGE_TEST_ONLY", GetParam().bazel);
    init(GetParam().args);
    EXPECT_EQ(rc::test_filter(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(places, bazel_filter,
                         ::testing::Values(filter_case{{"prog"}, nullptr, nullptr, ""},
                                           filter_case{{"prog"}, nullptr, "db/*,!db/slow", "db/*,!db/slow"},
                                           filter_case{{"prog"}, "parsing", "db/*", "parsing"},
                                           filter_case{{"prog", "--filter=report"}, "parsing", "db/*", "report"},
                                           filter_case{{"prog", "--filter=report"}, nullptr, "db/*", "report"},
                                           filter_case{{"prog"}, "", "db/*", "db/*"},
                                           // An empty --filter= is an error of its own, never Bazel's filter.
                                           filter_case{{"prog", "--filter="}, nullptr, "db/*", ""}));

} // namespace
