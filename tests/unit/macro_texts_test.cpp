/*
 * Checks the helpers that turn macro text into something a test report can use. is_defined_impl
 * decides from a macro's name and its expanded text whether it is defined, and argument_texts cuts
 * the text of an argument list into one string per argument. The latter gets the list as written,
 * the list after macro expansion and the expected number of arguments, which settles how ambiguous
 * text is read.
 */
#include <quort/test/test_tools.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using namespace quort::test_tools::tt_detail;
using strings = std::vector<std::string>;

// One macro with a value and one with an empty expansion; the third name used below,
// QUORT_TEST_NOT_DEFINED, is deliberately left without a definition.
#define QUORT_TEST_DEFINED_AS_ONE 1
#define QUORT_TEST_DEFINED_EMPTY

// An undefined macro expands to its own name, so what follows the lead is compared with the name:
// "::FOO" leaves FOO, which is equal and means not defined, while "::1" leaves 1. A text shorter
// than the lead counts as an empty expansion, which differs from FOO but equals an empty name.
TEST(is_defined_impl, reads_the_expansion_after_a_two_character_lead)
{
    EXPECT_FALSE(is_defined_impl("FOO", "::FOO"));
    EXPECT_TRUE(is_defined_impl("FOO", "::1"));
    EXPECT_TRUE(is_defined_impl("FOO", ":"));
    EXPECT_FALSE(is_defined_impl("", ":"));
    EXPECT_TRUE(QUORT_IS_DEFINED(QUORT_TEST_DEFINED_AS_ONE));
    EXPECT_TRUE(QUORT_IS_DEFINED(QUORT_TEST_DEFINED_EMPTY));
    EXPECT_FALSE(QUORT_IS_DEFINED(QUORT_TEST_NOT_DEFINED));
}

// A list's text as a predicate check receives it.
#define QUORT_TEST_LIST_TEXT(ARGS) #ARGS
// The # operator does not expand its operand, so in a written list this shows up as one name
// although it stands for two arguments.
#define QUORT_TEST_TWO_ARGUMENTS x, y

TEST(argument_texts, splits_at_top_level_commas)
{
    EXPECT_EQ(argument_texts("()", "()", 0), strings{});
    EXPECT_EQ(argument_texts("( n )", "( n )", 1), strings{"n"});
    EXPECT_EQ(argument_texts("(f(a, b), \"x,y\", ',', v[1])", "(f(a, b), \"x,y\", ',', v[1])", 4),
              (strings{"f(a, b)", "\"x,y\"", "','", "v[1]"}));
    // Splitting at each comma outside parentheses would give three pieces, cutting std::pair<int,
    // int> in half. The count of 2 shows that the first < opens a template list, while the one in
    // a < b is a comparison.
    EXPECT_EQ(argument_texts("(std::pair<int, int>(1, 2), a < b)", "(std::pair<int, int>(1, 2), a < b)", 2),
              (strings{"std::pair<int, int>(1, 2)", "a < b"}));
    EXPECT_EQ(argument_texts("(std::pair<int, int>(1, 2))", "(std::pair<int, int>(1, 2))", 1),
              strings{"std::pair<int, int>(1, 2)"});
}

TEST(argument_texts, are_the_arguments_as_written)
{
    // The count chooses between readings: "a < b, c > d" is a single text when one argument is
    // expected, but two when m<x, y>{} follows and the total is 3. Other rows cover marks that
    // could mislead a scanner, such as ->, >=, << and >>, the quote and parenthesis inside a raw
    // string, and the digit separators in 1'000'000, which do not start a character literal.
    struct row {
        char const* list;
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
    // As written, this list has two arguments where three are expected, so the texts come from the
    // expanded list.
    char const* const written = QUORT_TEST_LIST_TEXT((QUORT_TEST_TWO_ARGUMENTS, z));
    EXPECT_EQ(argument_texts(written, "(x, y, z)", 3), (strings{"x", "y", "z"}));
    EXPECT_EQ(argument_texts("ARGUMENTS", "(x, y)", 2), (strings{"x", "y"}));
    // No reading fits: still one text per argument.
    EXPECT_EQ(argument_texts("(x)", "(y)", 2), (strings{"y", ""}));
    // With more pieces than arguments, the last text takes the rest of the list, commas included.
    EXPECT_EQ(argument_texts("(a, b, c)", "(a, b, c)", 2), (strings{"a", "b, c"}));
}
