/*
 * Feeds hand-made results and ready-made texts to the code that reports checks, and compares the
 * log entries, assertion events and counts that come out. Many tests go through call_check, which
 * fixes the place at f.cpp(7). The relation test calls check_impl itself because it passes eight
 * texts, and the two tests that raise the log threshold use the macros. Each test hands a body to
 * the fixture's run() and then reads what was recorded, so expectations stand in the order of the
 * calls. A failed check at tl_require throws quort::execution_aborted, which ends the body unless
 * the body catches it.
 */
#include "../support/checks_fixture.hpp"

#include <quort/test/execution_monitor.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_log.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quort::unit_test;
using namespace quort::test_tools;
using namespace quort::test_tools::tt_detail;
using quort_tests::checks;
using strings = std::vector<std::string>;

namespace {

// Puts the description into a stream, as check_impl takes it, and gives a fixed file and line that
// tests can expect. Texts that a caller leaves out arrive as null. For ct_pred_args, n counts
// pairs of name and value, so n = 2 goes with four texts; the other kinds here pass 0.
void call_check(predicate_result const& pr, char const* descr, tool_level tl, check_type ct, std::uint32_t n = 0,
                char const* a1 = nullptr, char const* a2 = nullptr, char const* a3 = nullptr, char const* a4 = nullptr,
                char const* a5 = nullptr, char const* a6 = nullptr)
{
    quort::wrap_stringstream d;
    d << descr;
    check_impl(pr, d, "f.cpp", 7, tl, ct, n, a1, a2, a3, a4, a5, a6);
}

} // namespace

// The value alone does not settle the wording: a false value at tl_pass is expected to read as
// passed.
struct entry_case {
    bool value;
    tool_level tl;
    check_type ct;
    std::uint32_t n;
    // Six at the most, because the test copies them into an array of that size.
    std::vector<char const*> args;
    char const* expected;
};

TEST_F(checks, every_kind_writes_its_entry_form)
{
    char const* const eq[] = {"a", "1", "b", "2"};
    // {eq, eq + 4} is taken as a pair of iterators, since a pointer to a pointer does not convert
    // to char const*, and so gives the four texts a, 1, b, 2. The numbers are only text here: the
    // first column, not 1.5 against 1.7, decides that a check failed.
    std::vector<entry_case> const table = {
        {true, tl_check, ct_pred, 0, {}, "info:check x > 0 passed"},
        {false, tl_warn, ct_pred, 0, {}, "warning:condition x > 0 is not satisfied"},
        {false, tl_check, ct_pred, 0, {}, "error:check x > 0 failed"},
        {false, tl_require, ct_pred, 0, {}, "fatal:critical test x > 0 failed"},
        {false, tl_pass, ct_pred, 0, {}, "info:check x > 0 passed"},
        {true, tl_warn, ct_pred_msg, 0, {}, "info:check 'x > 0' passed"},
        {false, tl_warn, ct_pred_msg, 0, {}, "warning:x > 0"},
        {false, tl_check, ct_equal, 0, {eq, eq + 4}, "error:check a == b failed [1 != 2]"},
        {true, tl_check, ct_equal, 0, {eq, eq + 4}, "info:check a == b passed"},
        {false, tl_pass, ct_equal, 0, {eq, eq + 4}, "info:check a == b passed"},
        {false,
         tl_check,
         ct_close,
         0,
         {"a", "1.5", "b", "1.7", "t", "0.1"},
         "error:difference between a{1.5} and b{1.7} exceeds 0.1%"},
        {true,
         tl_warn,
         ct_close,
         0,
         {"a", "1.5", "b", "1.5", "t", "0.1"},
         "info:difference between a{1.5} and b{1.5} doesn't exceed 0.1%"},
        {false, tl_warn, ct_small, 0, {"v", "0.5", "t", "0.01"}, "warning:absolute value of v{0.5} exceeds 0.01"},
        {true, tl_check, ct_small, 0, {"v", "0", "t", "0.01"}, "info:absolute value of v{0} doesn't exceed 0.01"},
        {false, tl_check, ct_bitwise_equal, 0, {"l", "r"}, "error:check l =.= r failed"},
        {false, tl_warn, ct_message, 0, {}, "message:x > 0"},
        {false, tl_require, ct_pred_args, 1, {"n", "3"}, "fatal:critical test x > 0( n ) failed for ( 3 )"},
        {false, tl_check, ct_pred_args, 2, {"n", "3", "m", "4"}, "error:check x > 0( n, m ) failed for ( 3, 4 )"},
        {false, tl_check, ct_pred_args, 0, {}, "error:check x > 0(  ) failed for (  )"},
        {true, tl_check, ct_pred_args, 1, {"n", "3"}, "info:check x > 0( n ) passed"},
        {false, tl_check, ct_equal_range, 0, {"b1", "e1", "b2", "e2"}, "error:check { b1, e1 } == { b2, e2 } failed"},
    };
    run([&] {
        for (entry_case const& c : table) {
            // Zeroed first, so that the places a row does not fill are passed as null.
            char const* a[6] = {};
            std::copy(c.args.begin(), c.args.end(), a);
            // Caught row by row: a failed row at tl_require throws once its entry is written, and
            // the rows after it must still run.
            try {
                call_check(c.value, "x > 0", c.tl, c.ct, c.n, a[0], a[1], a[2], a[3], a[4], a[5]);
            } catch (quort::execution_aborted const&) {
            }
        }
    });
    strings expected;
    for (entry_case const& c : table)
        expected.push_back(c.expected);
    EXPECT_EQ(body_entries(), expected);
    EXPECT_EQ(formatter->locations.front(), "f.cpp(7)");
}

TEST_F(checks, a_relation_shows_the_relation_that_held_and_the_quoted_values)
{
    struct row {
        bool value;
        tool_level tl;
        char const* left_quoted;
        char const* right_quoted;
        char const* expected;
    };
    // The brackets show the opposite of the relation checked: 2 < 1 is false, so the entry says 2
    // >= 1. Empty and null quoted texts both leave out the quoted line, and so does a passed entry
    // that has quoted texts.
    row const table[] = {
        {false, tl_check, "", "", "error:check a < b failed [2 >= 1]"},
        {false, tl_warn, nullptr, nullptr, "warning:condition a < b is not satisfied [2 >= 1]"},
        {false, tl_require, "\"2 \"", "\"1\"",
         "fatal:critical test a < b failed [2 >= 1]\n    quoted: \"2 \" >= \"1\""},
        {true, tl_check, "", "", "info:check a < b passed"},
        {false, tl_pass, "\"2 \"", "\"1\"", "info:check a < b passed"},
    };
    run([&] {
        for (row const& r : table) {
            quort::wrap_stringstream descr;
            try {
                check_impl(r.value, descr, "f.cpp", 7, r.tl, ct_relation, 0, "a", "2", "b", "1", " < ",
                           " >= ", r.left_quoted, r.right_quoted);
            } catch (quort::execution_aborted const&) {
            }
        }
    });
    strings expected;
    for (row const& r : table)
        expected.push_back(r.expected);
    EXPECT_EQ(body_entries(), expected);
}

TEST_F(checks, a_message_closes_every_kind_but_the_message)
{
    run([] {
        predicate_result failed(false);
        failed.message() << "why";
        call_check(failed, "x", tl_check, ct_pred);
        call_check(failed, "x", tl_check, ct_pred_msg);
        call_check(failed, "x", tl_check, ct_equal, 0, "a", "1", "b", "2");
        call_check(failed, "x", tl_warn, ct_message);
        predicate_result empty(false);
        // Asking for the message is enough to have one: nothing is written to it, yet the entry
        // below ends in the separator, a full stop and a space.
        empty.message();
        call_check(empty, "x", tl_check, ct_pred);
    });
    EXPECT_EQ(body_entries(),
              (strings{"error:check x failed. why", "error:x. why", "error:check a == b failed [1 != 2]. why",
                       "message:x", "error:check x failed. "}));
}

TEST_F(checks, counting_follows_the_tool_level)
{
    test_results const& r = run([] {
        call_check(true, "x", tl_warn, ct_pred);
        call_check(false, "x", tl_warn, ct_pred);
        call_check(false, "x", tl_pass, ct_pred);
        call_check(false, "x", tl_check, ct_pred);
        call_check(false, "x", tl_warn, ct_message);
        call_check(false, "x", tl_check, ct_checkpoint);
        call_check(false, "x", tl_require, ct_pred);
        call_check(true, "never", tl_check, ct_pred);
    });
    // The first call and the one at tl_pass count as passed. The checks at tl_check and tl_require
    // and the checkpoint at tl_check count as failed, which makes 3. The two false calls at
    // tl_warn leave no event. The last assertion(pass) follows the abort, so it does not come from
    // the body, whose final call is never reached.
    EXPECT_EQ(assertion_events(), (strings{"assertion(pass)", "assertion(pass)", "assertion(fail)", "assertion(fail)",
                                           "assertion(fail)", "aborted(t)", "assertion(pass)"}));
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.assertions_failed, 3u);
    EXPECT_EQ(body_entries().back(), "fatal:critical test x failed");
}

TEST_F(checks, a_checkpoint_is_recorded_with_its_location_and_writes_nothing)
{
    run([] {
        call_check(false, "here", tl_warn, ct_checkpoint);
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(body_entries(), (strings{"exception:f.cpp(7) here"}));
}

TEST_F(checks, the_default_threshold_writes_no_passed_checks_but_counts_them)
{
    unit_test_log.set_threshold_level(ll_error);
    run([] {
        QUORT_CHECK(1 + 1 == 2);
        QUORT_WARN_EQUAL(1, 1);
        QUORT_WARN(false);
        QUORT_CHECK_EQUAL(2, 3);
    });
    EXPECT_EQ(entries, (strings{"error:check 2 == 3 failed [2 != 3]"}));
    // Four calls give three events, as the failed warning leaves none; the closing assertion(pass)
    // comes after the body.
    EXPECT_EQ(assertion_events(),
              (strings{"assertion(pass)", "assertion(pass)", "assertion(fail)", "assertion(pass)"}));
}

TEST_F(checks, a_quiet_pass_leaves_its_location_on_the_entry_for_a_checkpoint)
{
    unit_test_log.set_threshold_level(ll_error);
    // Set on the same source line as the check, so that __LINE__ is the check's own. The two must
    // not be put on separate lines.
    std::uint32_t line = 0;
    run([&] {
        // clang-format off
        QUORT_CHECK(true); line = __LINE__;
        // clang-format on
        unit_test_log << log::checkpoint("after");
        throw std::runtime_error("boom");
    });
    ASSERT_EQ(entries.size(), 1u);
    // The checkpoint gave no place, so the entry shows that of the check before it, although that
    // check wrote nothing at this threshold.
    EXPECT_EQ(entries[0], "exception:" + std::string(__FILE__) + "(" + std::to_string(line) + ") after");
}
