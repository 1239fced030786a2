// Uses up the suite ids, so it runs in a program of its own.
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quort::unit_test;

TEST(registry, refuses_suites_once_their_ids_are_used_up)
{
    test_suite* last = nullptr;
    for (unit_id expected = 1; expected <= 0xFEFF; ++expected) {
        last = new test_suite("s");
        ASSERT_EQ(last->id, expected);
    }

    test_suite* refused = nullptr;
    try {
        refused = new test_suite("one too many");
        FAIL() << "registered with id " << refused->id;
    } catch (std::logic_error const& e) {
        EXPECT_STREQ(e.what(), "Too many test suites");
    }

    EXPECT_EQ(&framework::get<test_suite>(0xFEFF), last);
    EXPECT_THROW(framework::get<test_unit>(0xFF00), std::logic_error);

    // Test cases have ids of their own and are still accepted.
    test_case* tc = new test_case("case", [] {});
    EXPECT_EQ(tc->id, 0x10000u);
}
