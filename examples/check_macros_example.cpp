// Every check macro failing once at each of its levels, to show what each
// failure prints (docs/checks.md quotes this program's log). Run it with
// --log_level=message to see the warnings and messages too. Each case ends with the
// critical form, which stops the case.
#include <quort/test/unit_test.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Volatile, so the compiler must read it at run time and cannot fold the comparisons below to
// constants.
int volatile s_three = 3;

bool is_even(int n) { return n % 2 == 0; }

bool in_range(int value, int low, int high) { return low <= value && value <= high; }

void throws_nothing() {}

void throws_range_error() { throw std::range_error("too far"); }

} // namespace

QUORT_AUTO_TEST_CASE(plain)
{
    QUORT_WARN(s_three > 5);
    QUORT_CHECK(s_three > 5);
    QUORT_REQUIRE(s_three > 5);
}

QUORT_AUTO_TEST_CASE(message)
{
    QUORT_WARN_MESSAGE(s_three > 5, "three is " << s_three << ", not more than five");
    QUORT_CHECK_MESSAGE(s_three > 5, "three is " << s_three << ", not more than five");
    QUORT_REQUIRE_MESSAGE(s_three > 5, "three is " << s_three << ", not more than five");
}

QUORT_AUTO_TEST_CASE(equal)
{
    std::string const name = "quort";
    // The size is 5, not 4; the two strings below differ in their third letter.
    QUORT_WARN_EQUAL(name.size(), 4u);
    QUORT_CHECK_EQUAL(name, "quart");
    QUORT_REQUIRE_EQUAL(s_three, 4);
}

QUORT_AUTO_TEST_CASE(close)
{
    // The pairs differ by at least 11, 0.9 and 9 percent, each beyond its tolerance of 0.1, 0.5 or
    // 1.0 percent.
    QUORT_WARN_CLOSE(1.5, 1.7, 0.1);
    QUORT_CHECK_CLOSE(100.0, 101.0, 0.5);
    QUORT_REQUIRE_CLOSE(2.0, 2.2, 1.0);
}

QUORT_AUTO_TEST_CASE(small)
{
    // The magnitude counts, so -0.5 fails against 0.1 although it is the lesser number.
    QUORT_WARN_SMALL(0.01, 0.001);
    QUORT_CHECK_SMALL(-0.5, 0.1);
    QUORT_REQUIRE_SMALL(0.3 - 0.1, 1e-6);
}

QUORT_AUTO_TEST_CASE(predicate)
{
    // The arguments sit in their own parentheses, so their commas do not split the macro's.
    // in_range gets 3, 5 and 10 and fails on 5 <= 3; is_even gets 3, then 3 + 2 = 5.
    QUORT_WARN_PREDICATE(is_even, (s_three));
    QUORT_CHECK_PREDICATE(in_range, (s_three, 5, 10));
    QUORT_REQUIRE_PREDICATE(is_even, (s_three + 2));
}

QUORT_AUTO_TEST_CASE(equal_collections)
{
    std::vector<int> const got{1, 2, 3};
    std::vector<int> const want{1, 2, 4};
    std::vector<int> const longer{1, 2, 3, 4};
    // The first and last pairs differ at index 2, 3 against 4; in the second the shared elements
    // match and only the lengths, 3 and 4, differ.
    QUORT_WARN_EQUAL_COLLECTIONS(got.begin(), got.end(), want.begin(), want.end());
    QUORT_CHECK_EQUAL_COLLECTIONS(got.begin(), got.end(), longer.begin(), longer.end());
    QUORT_REQUIRE_EQUAL_COLLECTIONS(got.begin(), got.end(), want.begin(), want.end());
}

QUORT_AUTO_TEST_CASE(bitwise_equal)
{
    // 0x0F and 0x1F differ in bit 4 alone, 3 and 5 (binary 011 and 101) in bits 1 and 2.
    QUORT_WARN_BITWISE_EQUAL(0x0F, 0x1F);
    QUORT_CHECK_BITWISE_EQUAL(s_three, 5);
    QUORT_REQUIRE_BITWISE_EQUAL(0xF0u, 0xFFu);
}

QUORT_AUTO_TEST_CASE(throw_check)
{
    QUORT_WARN_THROW(throws_nothing(), std::exception);
    QUORT_CHECK_THROW(throws_nothing(), std::logic_error);
    QUORT_REQUIRE_THROW(throws_nothing(), std::runtime_error);
}

// An exception of another type than the one expected fails the check at its
// line, and the case goes on.
QUORT_AUTO_TEST_CASE(throw_of_another_type) { QUORT_CHECK_THROW(throws_range_error(), std::logic_error); }

QUORT_AUTO_TEST_CASE(no_throw_check)
{
    QUORT_WARN_NO_THROW(throws_range_error());
    // An int is thrown here, so there is no std::exception and no what() text to report.
    QUORT_CHECK_NO_THROW(throw 42);
    QUORT_REQUIRE_NO_THROW(throws_range_error());
}

QUORT_AUTO_TEST_CASE(message_error_and_fail)
{
    QUORT_MESSAGE("about to fail on purpose, " << s_three << " times");
    QUORT_ERROR("an error, and the case goes on");
    QUORT_FAIL("a failure that ends the case");
}

QUORT_AUTO_TEST_CASE(checkpoint)
{
    QUORT_CHECKPOINT("parsed the header");
    // This exception escapes the body, after the checkpoint has been set.
    throws_range_error();
}

QUORT_AUTO_TEST_CASE(output_stream)
{
    quort::test_tools::output_test_stream out;
    out << "hello";
    QUORT_CHECK(out.is_equal("hallo"));
}

QUORT_AUTO_TEST_CASE(is_defined)
{
    // Passes, since C++ compilers define __cplusplus; the check after it fails.
    QUORT_CHECK(QUORT_IS_DEFINED(__cplusplus));
    QUORT_CHECK(QUORT_IS_DEFINED(QUORT_NOT_A_MACRO));
}

QUORT_AUTO_TEST_CASE(relations)
{
    QUORT_WARN_NE(s_three, 3);
    QUORT_CHECK_LT(s_three, 2);
    QUORT_CHECK_LE(s_three, 2);
    QUORT_CHECK_GT(s_three, 4);
    QUORT_REQUIRE_GE(s_three, 4);
}

QUORT_AUTO_TEST_CASE(any_throw)
{
    QUORT_WARN_ANY_THROW(throws_nothing());
    QUORT_CHECK_ANY_THROW(throws_nothing());
    QUORT_REQUIRE_ANY_THROW(throws_nothing());
}

namespace {

void throws_text() { throw "no such file"; }

} // namespace

QUORT_AUTO_TEST_CASE(throw_with)
{
    // Three ways to fail: the right type with the text "too far" instead of "too near", a char
    // const* instead of a std::range_error, and no exception.
    QUORT_WARN_THROW_WITH(throws_range_error(), std::range_error, "too near");
    QUORT_CHECK_THROW_WITH(throws_text(), std::range_error, "too far");
    QUORT_REQUIRE_THROW_WITH(throws_nothing(), std::range_error, "too far");
}

QUORT_AUTO_TEST_CASE(blank_strings)
{
    std::string const padded = " b ";
    // The strings differ only in a trailing blank, which is easily missed in print.
    QUORT_CHECK_EQUAL(padded, " b");
    QUORT_CHECK_EQUAL(std::string(), " ");
}
