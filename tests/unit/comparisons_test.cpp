#include <quort/test/test_tools.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

using namespace quort::test_tools;
using namespace quort::test_tools::tt_detail;

TEST(close_at_tolerance, compares_relative_to_both_values)
{
    struct row {
        double l, r, percent;
        bool close;
    };
    double const inf = std::numeric_limits<double>::infinity();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    row const rows[] = {
        {100, 100.05, 0.1, true},
        {100, 100.2, 0.1, false},
        {0, 0, 0.1, true},
        {0, 1e-300, 50, false},
        {inf, inf, 0.1, true},
        {inf, 1, 0.1, false},
        {nan, nan, 0.1, false},
        {-1, 1, 300, true},
        // Exactly on the tolerance, in values that binary floating point
        // holds exactly: the difference is 50% of the smaller value, on
        // either side, and 200% of both.
        {2, 3, 50, true},
        {3, 2, 50, true},
        {-1, 1, 200, true},
        // The strong test: close relative to each value. A difference of 10
        // is 9.09% of 110 but 10% of 100, so a tolerance of 9.5% that the
        // weak test (either value) would pass fails, on either side.
        {100, 110, 9.5, false},
        {110, 100, 9.5, false},
        {100, 110, 10.1, true},
    };
    for (row const& r : rows)
        EXPECT_EQ(close_at_tolerance(r.l, r.r, r.percent), r.close) << r.l << " " << r.r;
}

TEST(equal_impl, compares_contents_and_null_pointers)
{
    char const* null = nullptr;
    char a[] = "abc";
    char b[] = "abc";
    EXPECT_TRUE(equal_impl(null, null).value());
    EXPECT_FALSE(equal_impl(null, "").value());
    EXPECT_FALSE(equal_impl("", null).value());
    EXPECT_TRUE(equal_impl(a, b).value());
    EXPECT_FALSE(equal_impl(a, "abd").value());
    EXPECT_FALSE(equal_impl(a, b).has_message());
    wchar_t const* wnull = nullptr;
    EXPECT_TRUE(equal_impl(wnull, wnull).value());
    EXPECT_FALSE(equal_impl(wnull, L"").value());
    EXPECT_TRUE(equal_impl(L"x", L"x").value());
    EXPECT_FALSE(equal_impl(L"x", L"y").value());
}

TEST(predicate_result, copies_share_the_message)
{
    predicate_result r(false);
    EXPECT_FALSE(r.has_message());
    predicate_result copy = r;
    r.message() << "x";
    EXPECT_FALSE(copy.has_message());
    predicate_result shared = r;
    shared.message() << "y";
    EXPECT_EQ(r.message_text(), "xy");
    EXPECT_TRUE(!r);
}

TEST(relation_holds, orders_c_strings_by_content_with_null_first)
{
    struct row {
        char const* l;
        char const* r;
        bool equal, less;
    };
    char a[] = "abc";
    char b[] = "abc";
    row const rows[] = {
        {a, b, true, false},        {"abb", "abc", false, true}, {"ab", "abc", false, true},
        {nullptr, "", false, true}, {"", nullptr, false, false}, {nullptr, nullptr, true, false},
    };
    for (row const& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.l ? r.l : "null") << " vs " << (r.r ? r.r : "null"));
        EXPECT_EQ(relation_holds<equal_to>(r.l, r.r), r.equal);
        EXPECT_EQ(relation_holds<not_equal_to>(r.l, r.r), !r.equal);
        EXPECT_EQ(relation_holds<less>(r.l, r.r), r.less);
        EXPECT_EQ(relation_holds<less_equal>(r.l, r.r), r.less || r.equal);
        EXPECT_EQ(relation_holds<greater>(r.l, r.r), !r.less && !r.equal);
        EXPECT_EQ(relation_holds<greater_equal>(r.l, r.r), !r.less);
    }
    EXPECT_TRUE(relation_holds<less>(L"a", L"b"));
    EXPECT_FALSE(relation_holds<greater_equal>(static_cast<wchar_t const*>(nullptr), L""));
}

TEST(relation_holds, uses_the_operands_own_operators_elsewhere)
{
    // Pointers to bytes and mixed character types are no C strings of one
    // type: they compare as the language compares them.
    unsigned char bytes[2] = {};
    unsigned char const* first = bytes;
    unsigned char const* second = bytes + 1;
    EXPECT_TRUE(relation_holds<less>(first, second));
    EXPECT_TRUE(relation_holds<less>(std::string("a"), "b"));
    EXPECT_TRUE(relation_holds<greater>(std::size_t{3}, 2));
    // As the language has it, -1 becomes the largest size.
    EXPECT_TRUE(relation_holds<less>(std::size_t{3}, -1));
}
