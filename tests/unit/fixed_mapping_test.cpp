/*
 * Checks a lookup table that is fixed at construction, the case-insensitive ordering it can be
 * given, and the bisection helper in quort::detail. Each map is built from alternating keys and
 * values with one last value that stands for every absent key, and is afterwards only read through
 * operator[]. The parameterised suites pass one table row at a time to a single body, so covering
 * another word or pair means adding a row.
 */
#include "foundation/fixed_mapping.hpp"

#include <quort/test/unit_test_parameters.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace quort::unit_test;

using level_map = fixed_mapping<const_string, report_level, case_ins_less<char const>>;

// The map is built on the first call and then shared by all rows. The unpaired rl_invalid at the
// end is the result for a word that is no key.
level_map const& report_levels()
{
    // Given out of order on purpose: lookups must not depend on argument order.
    static level_map const map("detailed", rl_detailed, "no", rl_no, "confirm", rl_confirm, "short", rl_short,
                               rl_invalid);
    return map;
}

struct lookup_case {
    char const* key;
    report_level expected;
};

class case_insensitive_lookup : public ::testing::TestWithParam<lookup_case> {};

TEST_P(case_insensitive_lookup, finds_the_word_in_any_case_and_nothing_else)
{
    EXPECT_EQ(report_levels()[GetParam().key], GetParam().expected) << GetParam().key;
}

// Near misses matter most here: "detaile" is one letter short of a key and "detailedx" one too
// long, so a comparison that stopped at the shorter length would accept them.
INSTANTIATE_TEST_SUITE_P(words, case_insensitive_lookup,
                         ::testing::Values(lookup_case{"detailed", rl_detailed}, lookup_case{"DETAILED", rl_detailed},
                                           lookup_case{"Detailed", rl_detailed}, lookup_case{"no", rl_no},
                                           lookup_case{"No", rl_no}, lookup_case{"confirm", rl_confirm},
                                           lookup_case{"short", rl_short}, lookup_case{"detaile", rl_invalid},
                                           lookup_case{"detailedx", rl_invalid}, lookup_case{"", rl_invalid},
                                           lookup_case{"n", rl_invalid}, lookup_case{"nothing", rl_invalid}));

// Without a comparator argument the keys match by exact case. The default is an empty range, so
// absence shows as is_empty().
TEST(fixed_mapping, case_sensitive_mapping_with_range_values)
{
    fixed_mapping<const_string, const_string> const map("QUORT_TEST_LOG_LEVEL", "--log_level", "QUORT_TEST_RANDOM",
                                                        "--random", "QUORT_TESTS_TO_RUN", "--run_test", const_string());

    EXPECT_EQ(map["QUORT_TEST_RANDOM"], "--random");
    EXPECT_EQ(map["QUORT_TESTS_TO_RUN"], "--run_test");
    EXPECT_EQ(map["QUORT_TEST_LOG_LEVEL"], "--log_level");
    EXPECT_TRUE(map["quort_test_random"].is_empty());
    EXPECT_TRUE(map["Quort_Test_Random"].is_empty());
    EXPECT_TRUE(map[""].is_empty());
}

// Keys identify entries, values need not be unique. "fatal_error" merely ends in a key and so gets
// the default.
TEST(fixed_mapping, two_keys_may_share_a_value)
{
    fixed_mapping<const_string, log_level, case_ins_less<char const>> const map(
        "all", ll_success, "success", ll_success, "error", ll_error, ll_invalid);
    EXPECT_EQ(map["all"], ll_success);
    EXPECT_EQ(map["SUCCESS"], ll_success);
    EXPECT_EQ(map["error"], ll_error);
    EXPECT_EQ(map["fatal_error"], ll_invalid);
}

TEST(fixed_mapping, character_keys_with_null_default)
{
    fixed_mapping<char, char const*> const map('<', "lt", '>', "gt", '&', "amp", '\'', "apos", '"', "quot", nullptr);

    EXPECT_STREQ(map['<'], "lt");
    EXPECT_STREQ(map['>'], "gt");
    EXPECT_STREQ(map['&'], "amp");
    EXPECT_STREQ(map['\''], "apos");
    EXPECT_STREQ(map['"'], "quot");
    EXPECT_EQ(map['a'], nullptr);
    EXPECT_EQ(map['\0'], nullptr);
}

// Comparing addresses shows that operator[] refers to one stored default. Keys 0, 2 and 4 fall
// before, between and after the stored 1 and 3.
TEST(fixed_mapping, absent_key_gives_the_default_object_itself)
{
    fixed_mapping<int, int> const map(1, 10, 3, 30, -1);
    EXPECT_EQ(&map[0], &map[2]);
    EXPECT_EQ(&map[2], &map[4]);
    EXPECT_EQ(map[2], -1);
}

struct order_case {
    char const* less;
    char const* greater;
};

class case_ins_ordering : public ::testing::TestWithParam<order_case> {};

// Both directions are checked, since a comparator that answered true both ways would break the
// bisection.
TEST_P(case_ins_ordering, orders_by_length_first_then_letters_ignoring_case)
{
    case_ins_less<char const> const less;
    EXPECT_TRUE(less(GetParam().less, GetParam().greater)) << GetParam().less << " < " << GetParam().greater;
    EXPECT_FALSE(less(GetParam().greater, GetParam().less)) << GetParam().greater << " < " << GetParam().less;
}

// "ZZ" precedes "aaa" because 2 is less than 3; letters count only between equal lengths, as in
// "ab" and "AC".
INSTANTIATE_TEST_SUITE_P(pairs, case_ins_ordering,
                         ::testing::Values(order_case{"no", "short"}, order_case{"short", "confirm"},
                                           order_case{"confirm", "detailed"}, order_case{"all", "error"},
                                           order_case{"", "a"}, order_case{"ZZ", "aaa"}, order_case{"ab", "AC"},
                                           order_case{"AB", "ac"}));

// A lookup treats two keys as the same when neither is less than the other.
TEST(case_ins_less, words_differing_only_in_case_are_equivalent)
{
    case_ins_less<char const> const less;
    for (auto const& pair : {std::make_pair("detailed", "DETAILED"), std::make_pair("Xml", "xML"),
                             std::make_pair("test_suite", "TEST_SUITE"), std::make_pair("", "")}) {
        EXPECT_FALSE(less(pair.first, pair.second)) << pair.first;
        EXPECT_FALSE(less(pair.second, pair.first)) << pair.first;
    }
}

TEST(detail_lower_bound, agrees_with_the_standard_bisection)
{
    // The run of 3s tells a lower bound from any other match: key 3 must give index 1, key 4 index
    // 4, and key 13 the end.
    std::vector<int> const sorted{1, 3, 3, 3, 7, 9, 12};
    auto const less = [](int x, int y) { return x < y; };
    for (int key : {-5, 1, 2, 3, 4, 7, 8, 12, 13}) {
        EXPECT_EQ(quort::detail::lower_bound(sorted.begin(), sorted.end(), key, less),
                  std::lower_bound(sorted.begin(), sorted.end(), key, less))
            << key;
    }

    std::vector<int> const empty;
    EXPECT_EQ(quort::detail::lower_bound(empty.begin(), empty.end(), 1, less), empty.end());
}

} // namespace
