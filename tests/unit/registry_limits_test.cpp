// Uses up the suite ids, so it runs in a program of its own.
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace quort::unit_test;

namespace {

// The registry keeps every id for the life of the process: the first run of
// the test uses the suite ids up, a repeated run finds them used up still.
test_suite* s_last_suite = nullptr;
unit_id s_next_case_id = 0x10000;

} // namespace

TEST(registry, refuses_suites_once_their_ids_are_used_up)
{
    if (!s_last_suite) {
        for (unit_id expected = 1; expected <= 0xFEFF; ++expected) {
            test_suite* const ts = new test_suite("s");
            ASSERT_EQ(ts->id, expected);
            s_last_suite = ts;
        }
    }

    test_suite* refused = nullptr;
    try {
        refused = new test_suite("one too many");
        FAIL() << "registered with id " << refused->id;
    } catch (std::logic_error const& e) {
        EXPECT_STREQ(e.what(), "Too many test suites");
    }

    EXPECT_EQ(&framework::get<test_suite>(0xFEFF), s_last_suite);
    EXPECT_THROW(framework::get<test_unit>(0xFF00), std::logic_error);

    // Test cases have ids of their own and are still accepted.
    test_case* tc = new test_case("case", [] {});
    EXPECT_EQ(tc->id, s_next_case_id++);
}
