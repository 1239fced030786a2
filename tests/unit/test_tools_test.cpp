/*
 * Exercises the checking macros, check_impl beneath them, and the helpers for tolerances,
 * printing, comparison and argument texts. Most tests hand a body to run, which executes it as one
 * test case while the collector, the log and sometimes a recorder listen. A formatter turns log
 * entries into strings, so that exact texts can be compared, and the recorder shows what was
 * counted. Observers and log settings are global, so the fixtures install their own and put the
 * usual ones back afterwards. The helpers are called directly, without a run.
 */
#include "../support/recording_observer.hpp"
#include "../support/scripted_run.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_log_formatter.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace quort::unit_test;
using namespace quort::test_tools;
using namespace quort::test_tools::tt_detail;
using quort_tests::recording_observer;
using strings = std::vector<std::string>;

namespace {

// Keeps every entry as "kind:values" and every exception report as
// "exception:checkpoint file(line) message".
class recording_formatter : public unit_test_log_formatter {
public:
    // The list belongs to the fixture, which installs another format in TearDown before the list
    // is destroyed.
    explicit recording_formatter(strings& out) : m_out(out) {}

    void log_start(std::ostream&, counter_type) override {}
    void log_finish(std::ostream&) override {}
    void log_build_info(std::ostream&) override {}
    void test_unit_start(std::ostream&, test_unit const&) override {}
    void test_unit_finish(std::ostream&, test_unit const&, unsigned long) override {}
    void test_unit_skipped(std::ostream&, test_unit const&) override {}
    // Only the checkpoint is kept; the text of the exception itself is dropped, so expected
    // strings do not contain it.
    void log_exception(std::ostream&, log_checkpoint_data const& cp, const_string) override
    {
        m_out.push_back("exception:" + cp.m_file + "(" + std::to_string(cp.m_line) + ") " + cp.m_message);
    }
    void log_entry_start(std::ostream&, log_entry_data const& e, log_entry_types let) override
    {
        // Indexed by the entry type, so the order of the names has to follow that of
        // log_entry_types.
        static char const* const kinds[] = {"info", "message", "warning", "error", "fatal"};
        m_current = std::string(kinds[let]) + ":";
        m_location = e.m_file + "(" + std::to_string(e.m_line) + ")";
    }
    // Appends, because one entry may get its value in several pieces. Nothing reaches the lists
    // until the entry is finished.
    void log_entry_value(std::ostream&, const_string value) override { m_current.append(value.begin(), value.end()); }
    void log_entry_finish(std::ostream&) override
    {
        // An entry and its location are stored together, but an exception report adds to the
        // entries only. Once there has been one, the two lists no longer match index by index.
        m_out.push_back(m_current);
        locations.push_back(m_location);
    }

    strings locations;

private:
    strings& m_out;
    std::string m_current;
    std::string m_location;
};

// Has to equal the collector's text letter for letter, or body_entries would leave the closing
// check in its result.
char const* const collector_check = "info:check 'Test case has less failures then expected' passed";

// Runs a body as the one test case of a run, with the collector, the log and
// a recorder as observers and every entry recorded.
class checks : public ::testing::Test {
protected:
    void SetUp() override
    {
        framework::reset_observers();
        framework::register_observer(results_collector);
        framework::register_observer(unit_test_log);
        framework::register_observer(recorder);
        unit_test_log.set_stream(m_sink);
        formatter = new recording_formatter(entries);
        unit_test_log.set_formatter(formatter);
        // At the default threshold passed checks are not written; the tests compare those as well.
        unit_test_log.set_threshold_level(ll_success);
    }
    void TearDown() override
    {
        framework::reset_observers();
        unit_test_log.set_threshold_level(ll_error);
        // Replacing the formatter and the stream matters here: both refer to members of this
        // fixture, which are destroyed soon after TearDown.
        unit_test_log.set_format(of_clf);
        unit_test_log.set_stream(std::cout);
    }

    // Gives back the collector's record of the case, so that counters and flags can be read once
    // the body has ended.
    test_results const& run(std::function<void()> body) { return quort_tests::run_body(std::move(body)); }

    // The entries of the body, without the collector's own closing check.
    strings body_entries()
    {
        strings e = entries;
        // The closing check is removed only if it is there. With the threshold at ll_error it
        // passes without being written.
        if (!e.empty() && e.back() == collector_check)
            e.pop_back();
        return e;
    }

    strings assertion_events()
    {
        strings out;
        // Finding the word at position 0 is a test for a prefix. The closing check is not removed
        // here, so the expected lists end with an assertion(pass) that the body did not make.
        for (std::string const& e : recorder.events)
            if (e.rfind("assertion", 0) == 0 || e.rfind("aborted", 0) == 0)
                out.push_back(e);
        return out;
    }

    std::ostringstream m_sink;
    strings entries;
    recording_formatter* formatter = nullptr;
    recording_observer recorder;
};

void call_check(predicate_result const& pr, char const* descr, tool_level tl, check_type ct, std::uint32_t n = 0,
                char const* a1 = nullptr, char const* a2 = nullptr, char const* a3 = nullptr, char const* a4 = nullptr,
                char const* a5 = nullptr, char const* a6 = nullptr)
{
    quort::wrap_stringstream d;
    d << descr;
    check_impl(pr, d, "f.cpp", 7, tl, ct, n, a1, a2, a3, a4, a5, a6);
}

} // namespace

//____________________________________________________________________________
// check_impl

struct entry_case {
    bool value;
    tool_level tl;
    check_type ct;
    std::uint32_t n;
    // At most six, as the test copies them into an array of that size.
    std::vector<char const*> args;
    char const* expected;
};

TEST_F(checks, every_kind_writes_its_entry_form)
{
    // The rows for ct_equal take this as a range, from eq to eq + 4, to fill their arguments.
    char const* const eq[] = {"a", "1", "b", "2"};
    // The level decides the kind of entry: tl_pass writes a pass even when the value is false.
    // ct_message writes its text as a message whatever the outcome. For ct_close and ct_small only
    // the value of the tolerance appears and its own text, "t", is left out.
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
            // All six start as null, so arguments that a row leaves out are passed as null
            // pointers.
            char const* a[6] = {};
            std::copy(c.args.begin(), c.args.end(), a);
            // A failed tl_require throws to end the test case. It is caught here so that the rows
            // after it still run.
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

TEST_F(checks, a_message_closes_every_kind_but_the_message)
{
    run([] {
        predicate_result failed(false);
        failed.message() << "why";
        call_check(failed, "x", tl_check, ct_pred);
        call_check(failed, "x", tl_check, ct_pred_msg);
        call_check(failed, "x", tl_check, ct_equal, 0, "a", "1", "b", "2");
        // ct_message is the one kind here that leaves the result's own message out: the entry is
        // "message:x" without the "why".
        call_check(failed, "x", tl_warn, ct_message);
        predicate_result empty(false);
        // Calling message() is enough for a message to exist, even with nothing written to it. The
        // entry then ends in ". " with no text behind it.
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
        // This failure ends the body, so the check after it leaves neither an entry nor an event.
        call_check(false, "x", tl_require, ct_pred);
        call_check(true, "never", tl_check, ct_pred);
    });
    // The passes are the true tl_warn and the false tl_pass. The failures are the plain tl_check,
    // the checkpoint at tl_check and the tl_require. The failed warning and the message at tl_warn
    // count as nothing, and the last pass is the collector's closing check, which still runs after
    // the abort.
    EXPECT_EQ(assertion_events(), (strings{"assertion(pass)", "assertion(pass)", "assertion(fail)", "assertion(fail)",
                                           "assertion(fail)", "aborted(t)", "assertion(pass)"}));
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.assertions_failed, 3u);
    EXPECT_EQ(body_entries().back(), "fatal:critical test x failed");
}

TEST_F(checks, a_checkpoint_is_recorded_with_its_location_and_writes_nothing)
{
    run([] {
        // The checkpoint has no entry of its own. It shows through the exception thrown after it,
        // whose report carries the file, line and text of the last checkpoint.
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
    // The whole list can be compared here, since the closing check passes and is not written at
    // this threshold.
    EXPECT_EQ(entries, (strings{"error:check 2 == 3 failed [2 != 3]"}));
    // The failed warning is in neither list. The third pass is the closing check.
    EXPECT_EQ(assertion_events(),
              (strings{"assertion(pass)", "assertion(pass)", "assertion(fail)", "assertion(pass)"}));
}

TEST_F(checks, a_quiet_pass_leaves_its_location_on_the_entry_for_a_checkpoint)
{
    unit_test_log.set_threshold_level(ll_error);
    // Set on the same source line as the check, so that __LINE__ is the same for both; formatting
    // is switched off there to keep them together.
    std::uint32_t line = 0;
    run([&] {
        // clang-format off
        QUORT_CHECK(true); line = __LINE__;
        // clang-format on
        unit_test_log << log::checkpoint("after");
        throw std::runtime_error("boom");
    });
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "exception:" + std::string(__FILE__) + "(" + std::to_string(line) + ") after");
}

//____________________________________________________________________________
// The macros

namespace {

bool is_even(int n) { return n % 2 == 0; }
// The message ends up behind the arguments in the text of a failed predicate check.
predicate_result both_positive(int a, int b)
{
    predicate_result r(a > 0 && b > 0);
    if (!r.value())
        r.message() << "a negative one";
    return r;
}
bool always() { return true; }

} // namespace

TEST_F(checks, macros_write_the_documented_texts)
{
    run([] {
        int a = 1, b = 2;
        double x = 1.5, y = 1.7;
        int n = 3;
        char const* s = "abc";
        char buf[] = "abd";
        QUORT_CHECK(a > b);
        QUORT_CHECK_EQUAL(a, b);
        QUORT_CHECK_EQUAL(a, 1);
        // A pointer and an array are compared by their characters, not by their addresses.
        QUORT_CHECK_EQUAL(s, buf);
        QUORT_CHECK_EQUAL(std::string("q"), "q");
        QUORT_CHECK_CLOSE(x, y, 0.1);
        // The value is printed with as many digits as it takes to read it back, hence
        // -0.19999999999999996 for 1.5 - 1.7. The check goes by its absolute value, and the entry
        // keeps the sign.
        QUORT_WARN_SMALL(x - y, 1e-3);
        // The list in parentheses is a single macro argument. Its text gives the names a and -b,
        // its evaluation the values 1 and -2.
        QUORT_CHECK_PREDICATE(both_positive, (a, -b));
        QUORT_CHECK_PREDICATE(always, ());
        QUORT_WARN_MESSAGE(a == b, "a is " << a);
        QUORT_ERROR("plain " << 42);
        QUORT_MESSAGE("note " << n);
        QUORT_CHECK_THROW(throw std::logic_error("x"), std::logic_error);
        // The assignment throws nothing, which is the failure wanted here. It also changes a, so
        // it has to stay below the checks that print a.
        QUORT_CHECK_THROW(a = 5, std::logic_error);
        QUORT_CHECK_NO_THROW(throw std::runtime_error("boom"));
        // An int is no std::exception and has no text to show, so the entry speaks of an unknown
        // exception.
        QUORT_CHECK_NO_THROW(throw 5);
        // 3 is odd, so this requirement fails and ends the body; the check after it must not
        // appear in the list.
        QUORT_REQUIRE_PREDICATE(is_even, (n));
        QUORT_CHECK(false);
    });
    EXPECT_EQ(body_entries(),
              (strings{
                  "error:check a > b failed",
                  "error:check a == b failed [1 != 2]",
                  "info:check a == 1 passed",
                  "error:check s == buf failed [abc != abd]",
                  "info:check std::string(\"q\") == \"q\" passed",
                  "error:difference between x{1.5} and y{1.7} exceeds 0.1%",
                  "warning:absolute value of x - y{-0.19999999999999996} exceeds 0.001",
                  "error:check both_positive( a, -b ) failed for ( 1, -2 ). a negative one",
                  "info:check always(  ) passed",
                  "warning:a is 1",
                  "error:plain 42",
                  "message:note 3",
                  "info:check throw std::logic_error(\"x\") throws std::logic_error passed",
                  "error:check a = 5 throws std::logic_error failed",
                  "error:check throw std::runtime_error(\"boom\") throws nothing failed. exception escaped: boom",
                  "error:check throw 5 throws nothing failed. unknown exception escaped",
                  "fatal:critical test is_even( n ) failed for ( 3 )",
              }));
}

#define QUORT_TEST_TWICE(v) ((v)*2)

TEST_F(checks, a_macro_inside_a_check_shows_as_written)
{
    run([] {
        int a = 1;
        // The text is taken before macros are expanded and the value after, so the entry shows the
        // macro's name while 2 is compared with 3.
        QUORT_CHECK(QUORT_TEST_TWICE(a) == 3);
        QUORT_CHECK_EQUAL(QUORT_TEST_TWICE(a), 3);
        QUORT_CHECK(QUORT_IS_DEFINED(QUORT_TEST_NOT_DEFINED));
    });
    EXPECT_EQ(body_entries(), (strings{
                                  "error:check QUORT_TEST_TWICE(a) == 3 failed",
                                  "error:check QUORT_TEST_TWICE(a) == 3 failed [2 != 3]",
                                  "error:check QUORT_IS_DEFINED(QUORT_TEST_NOT_DEFINED) failed",
                              }));
}

TEST_F(checks, collections_and_bits_name_each_mismatch)
{
    run([] {
        std::vector<int> const a = {1, 2, 3};
        std::list<int> const b = {1, 5, 3, 4};
        std::vector<int> const c = {1, 2, 3};
        // Positions count from 0, so the 2 and the 5 differ at position 1. The difference in
        // length is added to the same entry and does not replace the mismatch.
        QUORT_CHECK_EQUAL_COLLECTIONS(a.begin(), a.end(), b.begin(), b.end());
        QUORT_CHECK_EQUAL_COLLECTIONS(a.begin(), a.end(), c.begin(), c.end());
        std::uint8_t const l = 0x0F, r = 0x0A;
        std::uint16_t const w = 0x0F;
        // 0x0F and 0x0A differ in the value 0x05, which is bits 0 and 2 counted from the lowest.
        QUORT_CHECK_BITWISE_EQUAL(l, r);
        // Operands of different width, 8 and 16 bits, are not compared bit by bit: both hold 0x0F
        // and the check still fails.
        QUORT_CHECK_BITWISE_EQUAL(l, w);
        QUORT_CHECK_BITWISE_EQUAL(r, r);
    });
    EXPECT_EQ(body_entries(), (strings{
                                  "error:check { a.begin(), a.end() } == { b.begin(), b.end() } failed. "
                                  "Mismatch at position 1: 2 != 5. Collections size mismatch: 3 != 4",
                                  "info:check { a.begin(), a.end() } == { c.begin(), c.end() } passed",
                                  "error:check l =.= r failed. Mismatch at bit positions 0, 2",
                                  "error:check l =.= w failed. Operands bit sizes mismatch: 8 != 16",
                                  "info:check r =.= r passed",
                              }));
}

TEST_F(checks, a_failed_require_stops_the_test_case)
{
    bool after = false;
    test_results const& r = run([&] {
        QUORT_REQUIRE_EQUAL(1, 2);
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_TRUE(r.aborted);
    // The requirement fails, the case is aborted, and the collector still makes its closing check.
    EXPECT_EQ(assertion_events(), (strings{"assertion(fail)", "aborted(t)", "assertion(pass)"}));
}

TEST_F(checks, a_require_inside_no_throw_still_aborts)
{
    bool after = false;
    run([&] {
        // The abort has to pass through the no-throw check. Were it taken for an escaped
        // exception, there would be a second entry and the body would go on.
        QUORT_CHECK_NO_THROW(QUORT_FAIL("stop"));
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(body_entries(), (strings{"fatal:stop"}));
}

TEST_F(checks, every_argument_is_evaluated_once)
{
    int count = 0;
    auto next = [&count] { return ++count; };
    run([&] {
        QUORT_CHECK(next() > 0);
        // The message is evaluated although the check passes, so this line counts two.
        QUORT_CHECK_MESSAGE(next() > 0, "m" << next());
        QUORT_CHECK_EQUAL(next(), next());
        QUORT_CHECK_CLOSE(double(next()), double(next()), double(next()));
        QUORT_CHECK_SMALL(double(next()), double(next()));
        QUORT_CHECK_PREDICATE(is_even, (next()));
        std::vector<int> v = {1};
        // The comma operator adds one to the count and then yields the iterator, so each of the
        // four arguments is counted.
        QUORT_CHECK_EQUAL_COLLECTIONS((next(), v.begin()), (next(), v.end()), (next(), v.begin()), (next(), v.end()));
        QUORT_CHECK_BITWISE_EQUAL(next(), next());
        QUORT_CHECK_NO_THROW(next());
        QUORT_CHECK_THROW(next(), std::exception);
        QUORT_MESSAGE(next());
        QUORT_CHECKPOINT(next());
    });
    // In the order of the lines above: 1, 2, 2, 3, 2, 1, 4, 2, 1, 1, 1 and 1.
    EXPECT_EQ(count, 21);
}

TEST_F(checks, every_macro_is_one_statement)
{
    // Each use below must compile after an if without braces and before else.
    run([] {
        // A macro that expanded to more than one statement would cut the else off from its if, and
        // one that expanded to a bare if could take the else for itself.
        bool const yes = true;
        int const one = 1;
        // clang-format off
        std::vector<int> const v = {1};
        if (yes) QUORT_WARN(yes); else QUORT_CHECK(yes);
        if (yes) QUORT_CHECK_MESSAGE(yes, "m"); else QUORT_REQUIRE_MESSAGE(yes, "m");
        if (yes) QUORT_CHECK_EQUAL(one, 1); else QUORT_REQUIRE_EQUAL(one, 1);
        if (yes) QUORT_CHECK_CLOSE(1.0, 1.0, 1e-6); else QUORT_WARN_CLOSE(1.0, 1.0, 1e-6);
        if (yes) QUORT_CHECK_SMALL(0.0, 1e-6); else QUORT_REQUIRE_SMALL(0.0, 1e-6);
        if (yes) QUORT_CHECK_PREDICATE(is_even, (2)); else QUORT_WARN_PREDICATE(is_even, (2));
        if (yes) QUORT_CHECK_EQUAL_COLLECTIONS(v.begin(), v.end(), v.begin(), v.end());
        else QUORT_WARN_EQUAL_COLLECTIONS(v.begin(), v.end(), v.begin(), v.end());
        if (yes) QUORT_CHECK_BITWISE_EQUAL(one, 1); else QUORT_WARN_BITWISE_EQUAL(one, 1);
        if (yes) QUORT_CHECK_THROW(throw 1, int); else QUORT_WARN_THROW(throw 1, int);
        if (yes) QUORT_CHECK_NO_THROW((void)0); else QUORT_REQUIRE_NO_THROW((void)0);
        if (yes) QUORT_CHECKPOINT("c"); else QUORT_MESSAGE("m");
        if (!yes) QUORT_ERROR("e"); else QUORT_WARN_MESSAGE(yes, "w");
        if (!yes) QUORT_FAIL("f"); else QUORT_REQUIRE(yes);
        // clang-format on
    });
    // Thirteen statements are run, one from each if, and the checkpoint among them writes no
    // entry.
    EXPECT_EQ(body_entries().size(), 12u);
}

TEST_F(checks, file_and_line_are_those_of_the_use)
{
    std::uint32_t line = 0;
    run([&] {
        // clang-format off
        QUORT_CHECK_EQUAL(1, 2); line = __LINE__;
        // clang-format on
    });
    // The first location is the one of the body's check; the collector's closing check adds
    // another behind it.
    EXPECT_EQ(formatter->locations.front(), std::string(__FILE__) + "(" + std::to_string(line) + ")");
}

//____________________________________________________________________________
// Tolerances

TEST(close_at_tolerance, compares_relative_to_both_values)
{
    struct row {
        double l, r, percent;
        bool close;
    };
    double const inf = std::numeric_limits<double>::infinity();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // 100 and 100.05 differ by about 0.05%, 100 and 100.2 by about 0.2%. Nothing but zero is close
    // to zero, since any difference is boundless relative to it. Equal infinities are close, and a
    // NaN is close to nothing, itself included. -1 and 1 differ by 2, which is 200% of either, so
    // 300 accepts them.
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
    };
    for (row const& r : rows)
        EXPECT_EQ(close_at_tolerance(r.l, r.r, r.percent), r.close) << r.l << " " << r.r;
}

//____________________________________________________________________________
// Value printing and string comparison

namespace {

// Uses a fresh stream for each value, so flags that one value leaves behind cannot alter the text
// of the next.
template <typename T>
std::string printed(T const& v)
{
    std::ostringstream os;
    print_value(os, v);
    return os.str();
}

struct opaque {};
// The underlying type is a character type, yet the value has to print as the number 2.
enum class colour : unsigned char { red = 2 };

} // namespace

TEST(print_log_value, characters)
{
    EXPECT_EQ(printed('a'), "'a'");
    EXPECT_EQ(printed(' '), "' '");
    EXPECT_EQ(printed('\7'), "0x7");
    // Showing the base adds no 0x to a zero, so it prints as a bare 0.
    EXPECT_EQ(printed('\0'), "0");
    // A char is widened with its sign before it is printed: 0x80 is -128, which in 32 bits is
    // 0xffffff80. An unsigned char of 255 gives just 0xff.
    EXPECT_EQ(printed(static_cast<char>(0x80)), "0xffffff80");
    // An unsigned char is treated as a number even if it is printable, so 65 is 0x41 and not 'A'.
    EXPECT_EQ(printed(static_cast<unsigned char>(65)), "0x41");
    EXPECT_EQ(printed(static_cast<unsigned char>(255)), "0xff");
}

TEST(print_log_value, a_non_printable_character_leaves_the_stream_in_hexadecimal)
{
    std::ostringstream os;
    print_log_value<char>()(os, '\1');
    // The hexadecimal and base flags set for the character stay on, so 255 follows as 0xff. Code
    // that prints more after a character on the same stream has to reckon with this.
    os << ' ' << 255;
    EXPECT_EQ(os.str(), "0x1 0xff");
}

TEST(print_log_value, strings)
{
    char const* null = nullptr;
    wchar_t const* wnull = nullptr;
    EXPECT_EQ(printed(null), "null string");
    EXPECT_EQ(printed(""), "");
    EXPECT_EQ(printed("abc"), "abc");
    EXPECT_EQ(printed(wnull), "null string");
    // Wide text comes out as UTF-8: U+00E9 takes the two bytes c3 a9 and U+20AC the three bytes e2
    // 82 ac.
    EXPECT_EQ(printed(L"w\u00e9\u20ac"), "w\xc3\xa9\xe2\x82\xac");
}

TEST(print_log_value, floating_values_read_back_as_themselves)
{
    EXPECT_EQ(printed(1.7), "1.7");
    EXPECT_EQ(printed(0.1f), "0.1");
    EXPECT_EQ(printed(100.0), "100");
    // Sixteen digits are enough to read this double back; 1.7 needs only two, and no padding is
    // added.
    EXPECT_EQ(printed(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(printed(1e300), "1e+300");
    // Neighbouring doubles must not print alike, or a failed comparison would show the same text
    // on both sides.
    EXPECT_NE(printed(1.0), printed(1.0 + std::numeric_limits<double>::epsilon()));
    EXPECT_EQ(printed(1.5L), "1.5");
}

TEST(print_log_value, other_types_use_their_stream_operator_or_a_placeholder)
{
    EXPECT_EQ(printed(42), "42");
    EXPECT_EQ(printed(std::string("s")), "s");
    EXPECT_EQ(printed(colour::red), "2");
    EXPECT_EQ(printed(opaque()), "<unprintable>");
}

namespace {

// The expected text for pointers to signed and unsigned char, which print as addresses and not as
// strings.
std::string address_of(void const* p)
{
    std::ostringstream os;
    os << p;
    return os.str();
}

enum plain_enum { plain_three = 3 };
enum class letter : char { a = 'a' };

// Walked with begin() and end(), and nothing else to print it by.
struct three_digits {
    int values[3];
    int const* begin() const { return values; }
    int const* end() const { return values + 3; }
};

std::vector<int> counting(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(print_log_value, values_users_compare)
{
    unsigned char bytes[] = "hi";
    // Holds no terminating zero, so printing it as a string would read past its end. This is why
    // such pointers show as addresses.
    unsigned char unterminated[2] = {'h', 'i'};
    signed char signed_bytes[] = "hi";
    unsigned char* up = bytes;
    unsigned char const* ucp = unterminated;
    signed char* sp = signed_bytes;
    signed char const* scp = signed_bytes;
    struct row {
        char const* what;
        std::string text;
        // Within strings, control characters become \x escapes, except tab, newline and return.
        // Containers are cut after 32 elements. Members of a pair do not affect each other: '\1'
        // prints as 0x1 and the 255 after it stays decimal. An enum prints as its number even over
        // char, so letter::a is 97.
        std::string expected;
    } const rows[] = {
        {"unsigned char*", printed(up), address_of(bytes)},
        {"unsigned char const*, no terminating zero", printed(ucp), address_of(unterminated)},
        {"signed char*", printed(sp), address_of(signed_bytes)},
        {"signed char const*", printed(scp), address_of(signed_bytes)},
        {"printable signed char", printed(static_cast<signed char>('a')), "'a'"},
        {"signed char BEL", printed(static_cast<signed char>(7)), "0x7"},
        {"signed char zero", printed(static_cast<signed char>(0)), "0"},
        {"negative signed char", printed(static_cast<signed char>(-128)), "0xffffff80"},
        {"string with NUL", printed(std::string("a\0b", 3)), "a\\x00b"},
        {"string without controls", printed(std::string("plain <text> \xc3\xa9")), "plain <text> \xc3\xa9"},
        {"string with tab, newline, return", printed(std::string("t\tn\nr\r")), "t\tn\nr\r"},
        {"string with BEL, ESC, US, DEL", printed(std::string("\a\x1b\x1f\x7f")), "\\x07\\x1b\\x1f\\x7f"},
        {"string_view with NUL", printed(std::string_view("a\0c", 3)), "a\\x00c"},
        {"wide string with NUL", printed(std::wstring(L"a\0\u00e9", 3)), "a\\x00\xc3\xa9"},
        {"vector", printed(std::vector<int>{1, 2, 3}), "{1, 2, 3}"},
        {"empty vector", printed(std::vector<int>()), "{}"},
        {"32 elements, all shown", printed(counting(32)),
         "{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, "
         "29, 30, 31}"},
        {"33 elements, cut after 32", printed(counting(33)),
         "{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, "
         "29, 30, 31, ...}"},
        {"map", printed(std::map<int, std::string>{{1, "one"}, {2, "two"}}), "{(1, one), (2, two)}"},
        {"array of char", printed(std::array<char, 2>{{'a', '\1'}}), "{'a', 0x1}"},
        {"list of strings", printed(std::list<std::string>{"x", std::string("\0", 1)}), "{x, \\x00}"},
        {"nested vectors", printed(std::vector<std::vector<int>>{{1}, {}, {2, 3}}), "{{1}, {}, {2, 3}}"},
        {"container of the user's", printed(three_digits{{4, 5, 6}}), "{4, 5, 6}"},
        {"pair", printed(std::make_pair(1, 2)), "(1, 2)"},
        {"pair, hexadecimal first", printed(std::make_pair('\1', 255)), "(0x1, 255)"},
        {"tuple", printed(std::make_tuple(1, 2, 3)), "(1, 2, 3)"},
        {"tuple of strings and vectors", printed(std::make_tuple(std::string("s"), std::vector<int>{1})), "(s, {1})"},
        {"empty tuple", printed(std::tuple<>()), "()"},
        {"optional", printed(std::optional<int>(5)), "5"},
        {"empty optional", printed(std::optional<int>()), "nullopt"},
        {"optional vector", printed(std::optional<std::vector<int>>(std::vector<int>{1, 2})), "{1, 2}"},
        {"unscoped enum", printed(plain_three), "3"},
        {"enum of char", printed(letter::a), "97"},
        {"nullptr", printed(nullptr), "nullptr"},
        {"vector of unprintables", printed(std::vector<opaque>(2)), "{<unprintable>, <unprintable>}"},
    };
    for (row const& r : rows)
        EXPECT_EQ(r.text, r.expected) << r.what;
}

TEST(compared_text, floating_values_show_in_the_type_compared_in)
{
    // Widened to double, 0.1f is no longer the double 0.1. Printed in its own type it would read
    // 0.1 on both sides of a check that failed; printed in the type compared in, the difference
    // shows.
    EXPECT_EQ(compared_text<double>(0.1f), "0.10000000149011612");
    EXPECT_EQ(compared_text<double>(0.1), "0.1");
    EXPECT_EQ(compared_text<long double>(0.5), "0.5");
    EXPECT_EQ(compared_text<double>(100000000), "100000000");
    EXPECT_NE(compared_text<double>(0.1f), compared_text<double>(0.1));
}

TEST(equal_impl, compares_contents_and_null_pointers)
{
    char const* null = nullptr;
    // Two arrays with equal contents at different addresses, so a comparison of pointers would
    // fail on them.
    char a[] = "abc";
    char b[] = "abc";
    EXPECT_TRUE(equal_impl(null, null).value());
    // Null equals only null. An empty string is a different value, on whichever side the null
    // stands.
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

#define QUORT_TEST_DEFINED_AS_ONE 1
#define QUORT_TEST_DEFINED_EMPTY

// The first two characters of the second argument are skipped, and what remains is the expansion.
// A macro that is not defined expands to its own name, so "::FOO" leaves FOO and counts as not
// defined, while "::1" leaves 1 and counts as defined.
TEST(is_defined_impl, reads_the_expansion_after_a_two_character_lead)
{
    EXPECT_FALSE(is_defined_impl("FOO", "::FOO"));
    EXPECT_TRUE(is_defined_impl("FOO", "::1"));
    // Shorter than the lead, so the expansion is empty. That differs from FOO, and a macro defined
    // as nothing is still defined.
    EXPECT_TRUE(is_defined_impl("FOO", ":"));
    // Name and expansion are both empty and so equal, which reads as not defined.
    EXPECT_FALSE(is_defined_impl("", ":"));
    EXPECT_TRUE(QUORT_IS_DEFINED(QUORT_TEST_DEFINED_AS_ONE));
    EXPECT_TRUE(QUORT_IS_DEFINED(QUORT_TEST_DEFINED_EMPTY));
    EXPECT_FALSE(QUORT_IS_DEFINED(QUORT_TEST_NOT_DEFINED));
}

TEST(predicate_result, copies_share_the_message)
{
    predicate_result r(false);
    EXPECT_FALSE(r.has_message());
    // Copied before there is a message, so the one created by r later on does not appear in this
    // copy.
    predicate_result copy = r;
    r.message() << "x";
    EXPECT_FALSE(copy.has_message());
    // Copied after the message was created, so both hold the same one: the y written through the
    // copy follows the x in r.
    predicate_result shared = r;
    shared.message() << "y";
    EXPECT_EQ(r.message_text(), "xy");
    EXPECT_TRUE(!r);
}

// A list's text as a predicate check receives it.
#define QUORT_TEST_LIST_TEXT(ARGS) #ARGS
// One name in the written list but two arguments once expanded, so the written text has too few
// pieces.
#define QUORT_TEST_TWO_ARGUMENTS x, y

TEST(argument_texts, splits_at_top_level_commas)
{
    // The arguments are the list as written, the list with its macros expanded, and the number of
    // texts wanted. None wanted gives an empty result, not one empty text.
    EXPECT_EQ(argument_texts("()", "()", 0), strings{});
    EXPECT_EQ(argument_texts("( n )", "( n )", 1), strings{"n"});
    // Commas inside parentheses, string literals and character literals do not split.
    EXPECT_EQ(argument_texts("(f(a, b), \"x,y\", ',', v[1])", "(f(a, b), \"x,y\", ',', v[1])", 4),
              (strings{"f(a, b)", "\"x,y\"", "','", "v[1]"}));
    // Splitting at each comma outside parentheses would give three pieces, the first being
    // "std::pair<int". The count of 2 shows that the '<' opens a template argument list.
    EXPECT_EQ(argument_texts("(std::pair<int, int>(1, 2), a < b)", "(std::pair<int, int>(1, 2), a < b)", 2),
              (strings{"std::pair<int, int>(1, 2)", "a < b"}));
    EXPECT_EQ(argument_texts("(std::pair<int, int>(1, 2))", "(std::pair<int, int>(1, 2))", 1),
              strings{"std::pair<int, int>(1, 2)"});
}

TEST(argument_texts, are_the_arguments_as_written)
{
    // The literals are chosen for quotes and commas that must not be misread: an escaped quote
    // does not end its literal, the marks in 1'000'000 separate digits, and a raw string runs on
    // to its own delimiter. Brackets, braces and the body of a lambda hide their commas too.
    struct row {
        char const* list;
        // Settles what a '<' means. "a < b, c > d" is one text when one is wanted, as if a were a
        // template. With m<x, y>{} behind it and three wanted, the same words are two comparisons
        // and only the last '<' opens a list.
        std::size_t count;
        strings texts;
        // The lists stay as written: the texts are the arguments as written.
        // clang-format off
    } const rows[] = {
        {QUORT_TEST_LIST_TEXT(('\n')), 1, {"'\\n'"}},
        {QUORT_TEST_LIST_TEXT(("say \"hi\", ok")), 1, {"\"say \\\"hi\\\", ok\""}},
        {QUORT_TEST_LIST_TEXT(('\'', "x")), 2, {"'\\''", "\"x\""}},
        {QUORT_TEST_LIST_TEXT((std::map<int, int>{}, a < b, c == d)), 3, {"std::map<int, int>{}", "a < b", "c == d"}},
        {QUORT_TEST_LIST_TEXT((std::map<int, std::vector<int>>{}, x)), 2, {"std::map<int, std::vector<int>>{}", "x"}},
        {QUORT_TEST_LIST_TEXT((std::vector<std::pair<int, int> >(), x)), 2,
         {"std::vector<std::pair<int, int> >()", "x"}},
        {QUORT_TEST_LIST_TEXT((a < b, c > d, m<x, y>{})), 3, {"a < b", "c > d", "m<x, y>{}"}},
        {QUORT_TEST_LIST_TEXT((a < b, c > d)), 1, {"a < b, c > d"}},
        {QUORT_TEST_LIST_TEXT((p->q, r >= s, t <= u, v << 1, w >> 1)), 5,
         {"p->q", "r >= s", "t <= u", "v << 1", "w >> 1"}},
        {QUORT_TEST_LIST_TEXT((R"x(a, ")b)x", 1'000'000, 0x1p-2, L',', u8"y")), 5,
         {"R\"x(a, \")b)x\"", "1'000'000", "0x1p-2", "L','", "u8\"y\""}},
        {QUORT_TEST_LIST_TEXT((a[1, 2], {3, 4}, [](int i, int j) { return i, j; })), 3,
         {"a[1, 2]", "{3, 4}", "[](int i, int j) { return i, j; }"}},
    };
    // clang-format on
    for (row const& r : rows)
        EXPECT_EQ(argument_texts(r.list, r.list, r.count), r.texts) << r.list;
}

TEST(argument_texts, fall_back_on_the_expanded_list_when_a_macro_stands_for_several)
{
    // The macro keeps its name in this text, so it splits into two pieces where three are wanted.
    // The expanded list has three and is used instead.
    char const* const written = QUORT_TEST_LIST_TEXT((QUORT_TEST_TWO_ARGUMENTS, z));
    EXPECT_EQ(argument_texts(written, "(x, y, z)", 3), (strings{"x", "y", "z"}));
    EXPECT_EQ(argument_texts("ARGUMENTS", "(x, y)", 2), (strings{"x", "y"}));
    // No reading fits: still one text per argument.
    EXPECT_EQ(argument_texts("(x)", "(y)", 2), (strings{"y", ""}));
    // With more pieces than wanted the last text takes all that is left, so none of the list is
    // lost.
    EXPECT_EQ(argument_texts("(a, b, c)", "(a, b, c)", 2), (strings{"a", "b, c"}));
}

// Checks with nothing but the library's own observers listening, where the
// running thread counts its passes inline, and checks from other threads.
class checks_in_threads : public ::testing::Test {
protected:
    // No recorder is registered, since an observer of the program's own would stop the inline
    // count. The threshold is left as it was, so passed checks are counted but not written.
    void SetUp() override
    {
        framework::reset_observers();
        framework::register_observer(results_collector);
        framework::register_observer(unit_test_log);
        unit_test_log.set_stream(m_sink);
        formatter = new recording_formatter(entries);
        unit_test_log.set_formatter(formatter);
    }
    void TearDown() override
    {
        framework::reset_observers();
        unit_test_log.set_format(of_clf);
        unit_test_log.set_stream(std::cout);
    }

    test_results const& run(std::function<void()> body) { return quort_tests::run_body(std::move(body)); }

    strings entries;
    recording_formatter* formatter = nullptr;

private:
    std::ostringstream m_sink;
};

TEST_F(checks_in_threads, passes_of_the_running_thread_are_counted_inline)
{
    bool inline_counting = false;
    test_results const& r = run([&] {
        // The counter is set only while passes of this thread are counted inline, so it has to be
        // read inside the body.
        inline_counting = quick_pass.counter != nullptr;
        for (int i = 0; i < 1000; ++i)
            QUORT_CHECK(i >= 0);
    });
    EXPECT_TRUE(inline_counting);
    // A thousand from the loop and one from the closing check.
    EXPECT_EQ(r.assertions_passed, 1001u);
    EXPECT_EQ(quick_pass.counter, nullptr) << "left set after the case";
}

TEST_F(checks_in_threads, an_observer_of_the_program_stops_the_inline_count)
{
    recording_observer recorder;
    bool inline_counting = true;
    test_results const& r = run([&] {
        QUORT_CHECK(true);
        // Registered in the middle of the case, it must end the inline count at once, or the next
        // pass would go past it.
        framework::register_observer(recorder);
        inline_counting = quick_pass.counter != nullptr;
        QUORT_CHECK(true);
    });
    EXPECT_FALSE(inline_counting);
    // The passes are the check before the observer came, the one after it and the closing check.
    // The recorder sees only the last two, which shows that the switch neither loses a pass nor
    // counts one twice.
    EXPECT_EQ(r.assertions_passed, 3u);
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "assertion(pass)"), 2);
}

TEST_F(checks_in_threads, every_check_of_other_threads_is_counted_and_logged_whole)
{
    test_results const& r = run([] {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < 1000; ++i)
                    QUORT_CHECK_EQUAL(i, i);
                for (int i = 0; i < 10; ++i)
                    QUORT_CHECK_EQUAL(i, -1);
            });
        for (int i = 0; i < 1000; ++i)
            QUORT_CHECK(i >= 0);
        // All threads are joined before the body ends, so their checks fall within this test case.
        for (std::thread& t : threads)
            t.join();
    });
    // Four threads and the body itself pass 1000 each, and the closing check adds one. The
    // failures are ten from each of the four threads.
    EXPECT_EQ(r.assertions_passed, 5001u);
    EXPECT_EQ(r.assertions_failed, 40u);
    EXPECT_FALSE(r.aborted);
    ASSERT_EQ(entries.size(), 40u);
    // The number after the bracket depends on the thread's loop, so only the beginning is
    // compared. An entry mixed with one from another thread would not begin this way.
    for (std::string const& e : entries)
        EXPECT_EQ(e.rfind("error:check i == -1 failed [", 0), 0u) << e;
}

TEST_F(checks_in_threads, a_failed_requirement_elsewhere_goes_on_and_aborts_the_case_afterwards)
{
    bool thread_went_on = false;
    bool body_went_on = false;
    test_results const& r = run([&] {
        std::thread other([&] {
            // An exception that left a thread's function would end the whole process, so a failed
            // requirement does not throw here. The thread goes on, as does the body after the
            // join, and the case is marked as aborted afterwards.
            QUORT_REQUIRE(1 == 2);
            thread_went_on = true;
        });
        other.join();
        body_went_on = true;
    });
    EXPECT_TRUE(thread_went_on);
    EXPECT_TRUE(body_went_on);
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.assertions_failed, 1u);
    EXPECT_EQ(entries, (strings{"fatal:critical test 1 == 2 failed"}));
}
