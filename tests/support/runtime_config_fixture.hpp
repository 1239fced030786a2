#ifndef QUORT_TESTS_SUPPORT_RUNTIME_CONFIG_FIXTURE_HPP
#define QUORT_TESTS_SUPPORT_RUNTIME_CONFIG_FIXTURE_HPP

#include <quort/test/unit_test_parameters.hpp>

#include "config/parameter_table.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quort_tests {

// Starts every test from an environment without the library's variables and
// puts back whatever the caller had when the test ends.
class runtime_config_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every variable of the library's table of parameters.
        namespace table = quort::unit_test::ut_detail;
        for (auto entry = table::parameters_begin(); entry != table::parameters_end(); ++entry) {
            char const* const name = entry->variable;
            if (!name)
                continue;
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

    static void set_env(char const* name, char const* value) { ASSERT_EQ(setenv(name, value, 1), 0) << name; }

    // Runs init over a copy of args; the copy stays alive for the test, since
    // the settings point into it.
    void init(std::vector<std::string> const& args)
    {
        m_storage = args;
        m_argv.clear();
        for (std::string& arg : m_storage)
            m_argv.push_back(arg.data());
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_storage.size());
        quort::unit_test::runtime_config::init(&m_argc, m_argv.data());
    }

    // What the test program sees after init, checked to be null-terminated.
    std::vector<std::string> remaining() const
    {
        EXPECT_EQ(m_argv.at(static_cast<std::size_t>(m_argc)), nullptr);
        return std::vector<std::string>(m_argv.begin(), m_argv.begin() + m_argc);
    }

    char const* stored(std::size_t index) const { return m_storage.at(index).c_str(); }

private:
    std::vector<std::pair<char const*, std::optional<std::string>>> m_saved;
    std::vector<std::string> m_storage;
    std::vector<char*> m_argv;
    int m_argc = 0;
};

} // namespace quort_tests

#endif
