// The relational checks and the quoted line of strings whose plain values
// hide their difference. Each suite is a run of its own, chosen by --filter:
//   relations - each relation failing and passing, on integers, C strings
//               (by content), wide C strings, strings and sizes against ints
//   levels    - the warning and critical forms, and a critical one ending
//               its case
//   quoted    - failed comparisons of every kind of string, with and
//               without the quoted line, one under a context
#include <quort/test/unit_test.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Volatile, so that the compiler cannot see how the checks come out.
int volatile s_one = 1;
int volatile s_two = 2;

} // namespace

QUORT_AUTO_TEST_SUITE(relations)

QUORT_AUTO_TEST_CASE(integers)
{
    int const one = s_one;
    int const two = s_two;
    QUORT_CHECK_NE(one, 1);
    QUORT_CHECK_LT(two, one);
    QUORT_CHECK_LE(two, one);
    QUORT_CHECK_GT(one, two);
    QUORT_CHECK_GE(one, two);
    QUORT_CHECK_NE(one, two);
    QUORT_CHECK_LT(one, two);
    QUORT_CHECK_LE(one, one);
    QUORT_CHECK_GT(two, one);
    QUORT_CHECK_GE(two, two);
}

QUORT_AUTO_TEST_CASE(c_strings)
{
    char first[] = "abc";
    char second[] = "abc";
    char const* const null = nullptr;
    QUORT_CHECK_NE(first, second);
    QUORT_CHECK_LT(second, "abb");
    QUORT_CHECK_GT(null, "x");
    QUORT_CHECK_GE(L"abc", L"abd");
    QUORT_CHECK_LE(std::string("b"), "a");
    QUORT_CHECK_EQUAL(first, second);
    QUORT_CHECK_LT(null, "");
    QUORT_CHECK_GT(L"b", L"a");
}

QUORT_AUTO_TEST_CASE(sizes_and_ints)
{
    std::vector<int> const v{1, 2, 3};
    QUORT_CHECK_LT(v.size(), 3);
    QUORT_CHECK_EQUAL(v.size(), -1);
    QUORT_CHECK_GE(v.size(), 3);
    QUORT_CHECK_NE(0.5, 0.5);
}

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(levels)

QUORT_AUTO_TEST_CASE(warning_and_critical)
{
    QUORT_WARN_NE(s_one, 1);
    QUORT_WARN_LT(s_two, 1);
    QUORT_REQUIRE_GT(s_one, s_two);
    QUORT_ERROR("not reached");
}

QUORT_AUTO_TEST_CASE(after_the_critical_one) { QUORT_REQUIRE_LE(s_two, s_one); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(quoted)

QUORT_AUTO_TEST_CASE(hidden)
{
    std::string const padded = " b ";
    QUORT_CHECK_EQUAL(padded, " b");
    QUORT_CHECK_EQUAL(std::string_view(""), " ");
    QUORT_CHECK_EQUAL(L"tab\t", std::wstring(L"tab"));
    char const line[] = "x\n";
    QUORT_CHECK_EQUAL(line, "x");
    QUORT_CHECK_EQUAL(std::string("say \"hi\"\\"), std::string(" say"));
    QUORT_CHECK_NE(std::string(" "), " ");
    QUORT_CHECK_LT(std::string("b"), std::string("\x01"));
}

QUORT_AUTO_TEST_CASE(shown)
{
    QUORT_CHECK_EQUAL(std::string("a b"), "a c");
    QUORT_CHECK_EQUAL(std::vector<std::string>{" "}, std::vector<std::string>{""});
    char const* const null = nullptr;
    QUORT_CHECK_EQUAL(null, "");
}

QUORT_AUTO_TEST_CASE(in_context)
{
    QUORT_INFO("row " << s_one);
    QUORT_CHECK_EQUAL(std::string(), "x");
}

QUORT_AUTO_TEST_SUITE_END()
