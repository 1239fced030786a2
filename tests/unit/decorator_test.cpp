// What each list of decorators leaves in the settings of a unit.
#include <quort/test/decorator.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace quort::unit_test;

namespace {

// Starts from default settings and applies the decorators in the order listed, which decides which
// of two equal kinds comes last.
ut_detail::unit_settings settings_of(std::initializer_list<decorator> decorators)
{
    ut_detail::unit_settings settings;
    for (decorator const& d : decorators)
        d.apply_to(settings);
    return settings;
}

} // namespace

TEST(decorator, none_leaves_the_defaults)
{
    ut_detail::unit_settings const s = settings_of({});
    EXPECT_EQ(s.timeout, 0u);
    EXPECT_EQ(s.expected_failures, 0u);
    EXPECT_TRUE(s.labels.empty());
    EXPECT_TRUE(s.dependencies.empty());
    EXPECT_FALSE(s.disabled);
}

TEST(decorator, each_sets_its_own_setting_in_any_order)
{
    // The labels and the dependencies are separated by other decorators on purpose: each list
    // still gathers its own entries in the order given.
    ut_detail::unit_settings const s = settings_of({label("slow"), disabled(), timeout(2), depends_on("io/open"),
                                                    expected_failures(3), label("db"), depends_on("io/close")});
    EXPECT_EQ(s.timeout, 2u);
    EXPECT_EQ(s.expected_failures, 3u);
    EXPECT_EQ(s.labels, (std::vector<std::string>{"slow", "db"}));
    EXPECT_EQ(s.dependencies, (std::vector<std::string>{"io/open", "io/close"}));
    EXPECT_TRUE(s.disabled);
}

TEST(decorator, a_number_given_again_replaces_the_first_and_a_label_is_kept_once)
{
    // Numbers take the last value, so 2 then 5 leaves 5; the second "a" is dropped and the first
    // keeps its place before "b".
    ut_detail::unit_settings const s = settings_of(
        {timeout(2), timeout(5), expected_failures(1), expected_failures(4), label("a"), label("b"), label("a")});
    EXPECT_EQ(s.timeout, 5u);
    EXPECT_EQ(s.expected_failures, 4u);
    EXPECT_EQ(s.labels, (std::vector<std::string>{"a", "b"}));
}

TEST(decorator, texts_are_copied)
{
    std::string path = "suite/case";
    decorator const d = depends_on(path);
    // The string changes after the decorator is made but before it is applied, so a decorator that
    // only referred to it would yield "changed".
    path = "changed";
    EXPECT_EQ(settings_of({d}).dependencies, std::vector<std::string>{"suite/case"});
}
