// Bazel's test filter, TESTBRIDGE_TEST_ONLY, is the filter when neither
// --filter nor the library's own variable gives one.
#include <quort/test/unit_test_parameters.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace rc = quort::unit_test::runtime_config;

char const* const variables[] = {"QUORT_TEST_FILTER", "TESTBRIDGE_TEST_ONLY"};

struct filter_case {
    std::vector<std::string> args;
    char const* variable; // QUORT_TEST_FILTER, or null for unset
    char const* bazel;    // TESTBRIDGE_TEST_ONLY, or null for unset
    char const* expected;
};

class bazel_filter : public ::testing::TestWithParam<filter_case> {
protected:
    void SetUp() override
    {
        for (char const* name : variables) {
            char const* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }

    void TearDown() override
    {
        for (auto const& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    // The settings point into the arguments, which live as long as the test.
    void init(std::vector<std::string> const& args)
    {
        m_args = args;
        for (std::string& arg : m_args)
            m_argv.push_back(arg.data());
        m_argv.push_back(nullptr);
        int argc = static_cast<int>(m_args.size());
        rc::init(&argc, m_argv.data());
    }

private:
    std::vector<std::pair<char const*, std::optional<std::string>>> m_saved;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

TEST_P(bazel_filter, comes_after_the_option_and_the_variable)
{
    if (GetParam().variable) {
        ASSERT_EQ(setenv("QUORT_TEST_FILTER", GetParam().variable, 1), 0);
    }
    if (GetParam().bazel) {
        ASSERT_EQ(setenv("TESTBRIDGE_TEST_ONLY", GetParam().bazel, 1), 0);
    }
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
