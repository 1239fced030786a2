/*
 * Runs the public check macros under the fixture and compares what they write with the expected
 * entries. Some tests look at the texts, which are built from the argument expressions as written
 * and from their values. Others look at how the macros behave as code: how a failed require leaves
 * the body, that arguments are evaluated once, that a use is one statement, and that the place is
 * the caller's. Each test gives a lambda to run() and reads the recorded entries, events or
 * results afterwards. Where leaving the body matters, a flag set after the macro tells whether the
 * body went on.
 */
#include "../support/checks_fixture.hpp"

#include <quort/test/test_tools.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quort::unit_test;
using namespace quort::test_tools;
using quort_tests::checks;
using strings = std::vector<std::string>;

namespace {

bool is_even(int n) { return n % 2 == 0; }
// Adds a message only on failure, and the entry shows it after the argument values: 1 and -2 end
// in "failed for ( 1, -2 ). a negative one".
predicate_result both_positive(int a, int b)
{
    predicate_result r(a > 0 && b > 0);
    if (!r.value())
        r.message() << "a negative one";
    return r;
}
// Stands for a predicate without arguments, whose entry keeps both inner spaces between its
// brackets.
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
        // A pointer and an array with different contents: the entry must show both as text, abc
        // and abd, and not as addresses.
        QUORT_CHECK_EQUAL(s, buf);
        QUORT_CHECK_EQUAL(std::string("q"), "q");
        // The difference of 0.2 is about 13% of 1.5 and 12% of 1.7, far beyond the tolerance of
        // 0.1%.
        QUORT_CHECK_CLOSE(x, y, 0.1);
        // The value is negative and small as a signed number, so this fails only because the
        // absolute value, about 0.2, is what counts against 0.001.
        QUORT_WARN_SMALL(x - y, 1e-3);
        QUORT_CHECK_PREDICATE(both_positive, (a, -b));
        QUORT_CHECK_PREDICATE(always, ());
        QUORT_WARN_MESSAGE(a == b, "a is " << a);
        QUORT_ERROR("plain " << 42);
        QUORT_MESSAGE("note " << n);
        QUORT_CHECK_THROW(throw std::logic_error("x"), std::logic_error);
        // The assignment runs and throws nothing, so the check fails. Any statement can stand
        // here, not only a throw.
        QUORT_CHECK_THROW(a = 5, std::logic_error);
        QUORT_CHECK_NO_THROW(throw std::runtime_error("boom"));
        // An int is no std::exception and has no text to show, so the entry speaks of an unknown
        // exception.
        QUORT_CHECK_NO_THROW(throw 5);
        // 3 is odd, so this require fails and leaves the body. The check after it must add no
        // entry, which is why the expected list ends with the fatal one.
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
        // The value is 2, so the check fails and shows its text. That text must hold the macro's
        // name and not ((a)*2), so the argument has to become a string before it is expanded.
        QUORT_CHECK(QUORT_TEST_TWICE(a) == 3);
        QUORT_CHECK_EQUAL(QUORT_TEST_TWICE(a), 3);
        // Fails, and so shows its text, only as long as no header defines QUORT_TEST_NOT_DEFINED.
        QUORT_CHECK(QUORT_IS_DEFINED(QUORT_TEST_NOT_DEFINED));
    });
    EXPECT_EQ(body_entries(), (strings{
                                  "error:check QUORT_TEST_TWICE(a) == 3 failed",
                                  "error:check QUORT_TEST_TWICE(a) == 3 failed [2 != 3]",
                                  "error:check QUORT_IS_DEFINED(QUORT_TEST_NOT_DEFINED) failed",
                              }));
}

// Close relative to each value: 10 is within 9.5% of 110 but not of 100.
TEST_F(checks, close_is_the_strong_test)
{
    run([] {
        QUORT_CHECK_CLOSE(100.0, 110.0, 9.5);
        QUORT_CHECK_CLOSE(110.0, 100.0, 9.5);
        // 10.5% covers the difference of 10 both ways, as 10% of 100 and as 9.09% of 110, so this
        // one passes. The two checks above swap the operands to show that their order does not
        // matter.
        QUORT_CHECK_CLOSE(100.0, 110.0, 10.5);
    });
    EXPECT_EQ(body_entries(), (strings{
                                  "error:difference between 100.0{100} and 110.0{110} exceeds 9.5%",
                                  "error:difference between 110.0{110} and 100.0{100} exceeds 9.5%",
                                  "info:difference between 100.0{100} and 110.0{110} doesn't exceed 10.5%",
                              }));
}

TEST_F(checks, collections_and_bits_name_each_mismatch)
{
    run([] {
        std::vector<int> const a = {1, 2, 3};
        std::list<int> const b = {1, 5, 3, 4};
        std::vector<int> const c = {1, 2, 3};
        // Positions count from 0: 2 and 5 differ at position 1, the 3s at position 2 agree, and
        // the extra 4 shows up only as the size mismatch, 3 against 4. The comparison goes on
        // after the first mismatch.
        QUORT_CHECK_EQUAL_COLLECTIONS(a.begin(), a.end(), b.begin(), b.end());
        QUORT_CHECK_EQUAL_COLLECTIONS(a.begin(), a.end(), c.begin(), c.end());
        std::uint8_t const l = 0x0F, r = 0x0A;
        std::uint16_t const w = 0x0F;
        // 0x0F is 1111 and 0x0A is 1010 in binary, so they differ in bits 0 and 2, counted from
        // the lowest.
        QUORT_CHECK_BITWISE_EQUAL(l, r);
        // Both hold 0x0F, so no bit position is named; the differing widths, 8 and 16 bits, are
        // enough to fail.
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
    // The pass at the end comes after the abort, so it is not from the body, which had stopped.
    EXPECT_EQ(assertion_events(), (strings{"assertion(fail)", "aborted(t)", "assertion(pass)"}));
}

TEST_F(checks, a_require_inside_no_throw_still_aborts)
{
    bool after = false;
    run([&] {
        // The abort travels as an exception, so the macro must let it through and not report it as
        // one that escaped. The single entry expected below shows that it adds nothing of its own.
        QUORT_CHECK_NO_THROW(QUORT_FAIL("stop"));
        after = true;
    });
    EXPECT_FALSE(after);
    EXPECT_EQ(body_entries(), (strings{"fatal:stop"}));
}

TEST_F(checks, a_require_inside_a_throw_check_still_aborts)
{
    struct row {
        char const* name;
        void (*body)();
    };
    // A lambda that captures nothing converts to a plain function pointer, which lets the rows
    // hold the macro uses. The any_throw row is the strictest: it accepts any exception, yet must
    // not take the abort for one.
    row const rows[] = {
        {"throw", [] { QUORT_CHECK_THROW(QUORT_FAIL("stop"), std::exception); }},
        {"any_throw", [] { QUORT_CHECK_ANY_THROW(QUORT_FAIL("stop")); }},
        {"throw_with", [] { QUORT_CHECK_THROW_WITH(QUORT_FAIL("stop"), std::exception, "stop"); }},
    };
    for (row const& r : rows) {
        SCOPED_TRACE(r.name);
        bool after = false;
        test_results const& results = run([&] {
            r.body();
            after = true;
        });
        EXPECT_FALSE(after);
        EXPECT_TRUE(results.aborted);
        EXPECT_EQ(body_entries(), (strings{"fatal:stop"}));
        // Entries pile up from run to run, so without this the next row would also see this row's
        // entry.
        entries.clear();
    }
}

TEST_F(checks, every_argument_is_evaluated_once)
{
    int count = 0;
    auto next = [&count] { return ++count; };
    run([&] {
        QUORT_CHECK(next() > 0);
        // The message is evaluated even though the check passes, so this line adds 2 to the count.
        QUORT_CHECK_MESSAGE(next() > 0, "m" << next());
        QUORT_CHECK_EQUAL(next(), next());
        QUORT_CHECK_CLOSE(double(next()), double(next()), double(next()));
        QUORT_CHECK_SMALL(double(next()), double(next()));
        QUORT_CHECK_PREDICATE(is_even, (next()));
        std::vector<int> v = {1};
        // The comma expressions count an evaluation and still yield the iterator. Their brackets
        // keep the comma from splitting the macro's arguments.
        QUORT_CHECK_EQUAL_COLLECTIONS((next(), v.begin()), (next(), v.end()), (next(), v.begin()), (next(), v.end()));
        QUORT_CHECK_BITWISE_EQUAL(next(), next());
        QUORT_CHECK_NO_THROW(next());
        QUORT_CHECK_THROW(next(), std::exception);
        QUORT_MESSAGE(next());
        QUORT_CHECKPOINT(next());
        QUORT_CHECK_NE(next(), next());
        QUORT_CHECK_LT(next(), next());
        QUORT_CHECK_GE(next(), next());
        QUORT_CHECK_ANY_THROW(next());
        QUORT_CHECK_THROW_WITH(next(), std::exception, (next(), "x"));
    });
    // The uses add 1, 2, 2, 3, 2, 1, 4, 2, 1, 1, 1, 1, 2, 2, 2, 1 and 2, which makes 30. Several
    // of these checks fail, but none is a require, so the body runs to its end. A new line above
    // must change this number too.
    EXPECT_EQ(count, 30);
}

TEST_F(checks, every_macro_is_one_statement)
{
    // Each use below must compile after an if without braces and before else.
    run([] {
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
        if (yes) QUORT_CHECK_NE(one, 2); else QUORT_REQUIRE_LT(one, 2);
        if (yes) QUORT_CHECK_LE(one, 1); else QUORT_WARN_GT(one, 0);
        if (yes) QUORT_CHECK_GE(one, 1); else QUORT_REQUIRE_GE(one, 1);
        if (yes) QUORT_CHECK_ANY_THROW(throw 1); else QUORT_WARN_ANY_THROW(throw 1);
        if (yes) QUORT_CHECK_THROW_WITH(throw std::logic_error("x"), std::logic_error, "x");
        else QUORT_REQUIRE_THROW_WITH(throw std::logic_error("x"), std::logic_error, "x");
        if (yes) QUORT_CHECK_NO_THROW((void)0); else QUORT_REQUIRE_NO_THROW((void)0);
        if (yes) QUORT_CHECKPOINT("c"); else QUORT_MESSAGE("m");
        // Here and in the next line the condition is false, so that the error and the failure are
        // compiled but never run.
        if (!yes) QUORT_ERROR("e"); else QUORT_WARN_MESSAGE(yes, "w");
        if (!yes) QUORT_FAIL("f"); else QUORT_REQUIRE(yes);
        // clang-format on
    });
    // One branch of each of the 18 if statements runs, and the checkpoint is the one that writes
    // no entry.
    EXPECT_EQ(body_entries().size(), 17u);
}

TEST_F(checks, file_and_line_are_those_of_the_use)
{
    std::uint32_t line = 0;
    run([&] {
        // clang-format off
        QUORT_CHECK_EQUAL(1, 2); line = __LINE__;
        // clang-format on
    });
    // The line was stored by code on the same source line as the check, so the two agree only if
    // the macro records the place of its use.
    EXPECT_EQ(formatter->locations.front(), std::string(__FILE__) + "(" + std::to_string(line) + ")");
}
