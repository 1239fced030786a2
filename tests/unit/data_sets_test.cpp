// The data helpers of data test cases, and the names of typed test cases.
#include <quort/test/data_test_case.hpp>
#include <quort/test/template_test_case.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace data = quort::unit_test::data;
using quort::test_tools::tt_detail::value_text;
using quort::unit_test::ut_detail::generation_error;

namespace {

// Each sample as the sample context prints it.
template <typename D>
std::vector<std::string> printed(D const& set)
{
    // Anything a range-based for can walk will do, so value lists, zips, products and ranges share
    // this helper, and a test compares plain texts with quotes and brackets included.
    std::vector<std::string> texts;
    for (auto const& sample : set)
        texts.push_back(value_text(sample));
    return texts;
}

using texts = std::vector<std::string>;

} // namespace

TEST(data_values, keep_the_order_written_in_their_common_type)
{
    EXPECT_EQ(printed(data::values(3, 1, 2)), (texts{"3", "1", "2"}));
    // The common type of int and double is double, so the 1 is held as 1.0 and still prints as
    // "1".
    EXPECT_EQ(printed(data::values(1, 2.5)), (texts{"1", "2.5"}));
    // Character pointers and std::string meet in std::string, so the samples have one type and
    // print without quotes.
    EXPECT_EQ(printed(data::values("a", "bc", std::string("def"))), (texts{"a", "bc", "def"}));
    EXPECT_EQ(printed(data::values(std::pair{1, "a"}, std::pair{2, "b"})), (texts{"(1, a)", "(2, b)"}));
}

TEST(data_zip, pairs_the_sets_element_by_element_and_flattens_nested_zips)
{
    int const numbers[] = {1, 2, 3};
    std::vector<std::string> const words{"one", "two", "three"};
    EXPECT_EQ(printed(data::zip(numbers, words)), (texts{"(1, one)", "(2, two)", "(3, three)"}));
    // Characters print in quotes and strings do not, so the text tells a char sample from a
    // one-letter word.
    EXPECT_EQ(printed(data::zip(numbers, words, data::values('a', 'b', 'c'))),
              (texts{"(1, one, 'a')", "(2, two, 'b')", "(3, three, 'c')"}));
    // Kept as one element, the inner zip would print as ((1, one), 1); the flat triple shows that
    // its parts are spliced in.
    EXPECT_EQ(printed(data::zip(data::zip(numbers, words), numbers)),
              (texts{"(1, one, 1)", "(2, two, 2)", "(3, three, 3)"}));
}

TEST(data_zip, of_sets_of_different_sizes_names_every_size)
{
    struct case_of_sizes {
        std::vector<int> a, b, c;
        char const* text;
    };
    case_of_sizes const cases[] = {
        {{1, 2, 3}, {1, 2}, {}, "zips data sets of different sizes: 3 and 2"},
        {{1, 2, 3}, {1, 2, 3}, {1}, "zips data sets of different sizes: 3, 3 and 1"},
    };
    for (case_of_sizes const& c : cases) {
        try {
            // An empty third set marks a row for the two-set form, so the first row zips sizes 3
            // and 2 and its message names no third size.
            if (c.c.empty())
                data::zip(c.a, c.b);
            else
                data::zip(c.a, c.b, c.c);
            ADD_FAILURE() << c.text;
        } catch (generation_error const& error) {
            EXPECT_EQ(error.text(), c.text);
        }
    }
}

// Sizes past what 64 bits count are told as such, and compared without
// any sample made.
TEST(data_zip, of_sets_too_large_to_count_names_their_sizes)
{
    try {
        // The range alone has 18446744073709551615 samples, the most 64 bits can count. The
        // product has twice as many, so its size can only be given as more than that number.
        data::zip(data::range(0ull, ULLONG_MAX), data::product(data::range(0ull, ULLONG_MAX), data::values(1, 2)));
        ADD_FAILURE() << "no error";
    } catch (generation_error const& error) {
        EXPECT_EQ(error.text(),
                  "zips data sets of different sizes: 18446744073709551615 and more than 18446744073709551615");
    }
    // Both ranges hold ULLONG_MAX - 1 values, so the zip is accepted. Its last index is ULLONG_MAX
    // - 2, where the first range gives 18446744073709551613 and the second, starting at 1, gives
    // one more. Indexing reaches that sample without walking the set.
    auto const zipped = data::zip(data::range(0ull, ULLONG_MAX - 1), data::range(1ull, ULLONG_MAX));
    EXPECT_EQ(zipped.count().value, ULLONG_MAX - 1);
    EXPECT_EQ(value_text(zipped[ULLONG_MAX - 2]), "(18446744073709551613, 18446744073709551614)");
}

TEST(data_product, makes_every_combination_with_the_last_set_varying_fastest)
{
    // Two times three samples: the first set moves from 1 to 2 only after x, y and z have each
    // been paired with 1.
    EXPECT_EQ(printed(data::product(data::values(1, 2), data::values("x", "y", "z"))),
              (texts{"(1, x)", "(1, y)", "(1, z)", "(2, x)", "(2, y)", "(2, z)"}));
    EXPECT_EQ(printed(data::product(data::values(0, 1), data::values(0, 1), data::values('a'))),
              (texts{"(0, 0, 'a')", "(0, 1, 'a')", "(1, 0, 'a')", "(1, 1, 'a')"}));
    EXPECT_TRUE(data::product(data::values(1), std::vector<int>()).empty());
}

TEST(data_range, is_half_open_in_either_direction)
{
    EXPECT_EQ(printed(data::range(0, 4)), (texts{"0", "1", "2", "3"}));
    // The next value would be 13, past the end of 10, so the last step need not land on the end.
    EXPECT_EQ(printed(data::range(1, 10, 4)), (texts{"1", "5", "9"}));
    EXPECT_EQ(printed(data::range(3, 0, -1)), (texts{"3", "2", "1"}));
    // A quarter is exact in binary, so no rounding disturbs the printed texts.
    EXPECT_EQ(printed(data::range(0.0, 1.0, 0.25)), (texts{"0", "0.25", "0.5", "0.75"}));
    // Equal bounds, or an end that lies against the direction of the step, give an empty set and
    // no error.
    EXPECT_TRUE(data::range(5, 5).empty());
    EXPECT_TRUE(data::range(5, 1).empty());
}

// Only values in the range are computed, so that none overflows its type,
// and the count is exact however near the limits the range lies.
TEST(data_range, near_the_limits_of_its_type_gives_exactly_its_values)
{
    // One more step would give 2147483660, above INT_MAX. Signed overflow is undefined, so the
    // range has to stop without computing that value.
    EXPECT_EQ(printed(data::range(2147483600, 2147483647, 30)), (texts{"2147483600", "2147483630"}));
    EXPECT_EQ(printed(data::range(INT_MAX - 2, INT_MAX)), (texts{"2147483645", "2147483646"}));
    EXPECT_EQ(printed(data::range(INT_MIN + 1, INT_MIN, -1)), (texts{"-2147483647"}));
    // INT_MIN has no positive counterpart in int, so the size of this step cannot be had by
    // negating it as an int. INT_MAX + INT_MIN is -1, still above the end; a further step would
    // overflow.
    EXPECT_EQ(printed(data::range(INT_MAX, INT_MIN, INT_MIN)), (texts{"2147483647", "-1"}));
    // The bounds and the step fit in int but the span between the bounds, 4000000000, does not.
    // After 1000000000 the next value would be 2500000000.
    EXPECT_EQ(printed(data::range(-2000000000, 2000000000, 1500000000)),
              (texts{"-2000000000", "-500000000", "1000000000"}));
    // 4294967293 + 3 wraps to 0, which is below the end and would pass for a value still in the
    // range.
    EXPECT_EQ(printed(data::range(4294967290u, 4294967295u, 3)), (texts{"4294967290", "4294967293"}));
    // Unsigned bounds take a negative step; going on from 1 would wrap to 4294967294 instead of
    // falling below 0.
    EXPECT_EQ(printed(data::range(10u, 0u, -3)), (texts{"10", "7", "4", "1"}));
    EXPECT_EQ(printed(data::range(LLONG_MAX - 4, LLONG_MAX, 2)), (texts{"9223372036854775803", "9223372036854775805"}));
    EXPECT_EQ(printed(data::range('a', 'e', char(2))), (texts{"'a'", "'c'"}));
}

TEST(data_range, counts_before_making_any_value)
{
    // When more is true, the real count is past 64 bits and value stays at ULLONG_MAX; when it is
    // false, value is exact, even if it is ULLONG_MAX itself.
    struct count_row {
        data::sample_detail::sample_count count;
        std::uint64_t value;
        bool more;
    };
    // Stepping down by 3 over all of long long gives 18446744073709551615 / 3 =
    // 6148914691236517205. 1e30 / 1e-10 is about 1e40, too many for 64 bits. A NaN bound counts as
    // 0, and so does a product with an empty set, however large the other set is.
    count_row const rows[] = {
        {data::range(0LL, 1000000000000LL).count(), 1000000000000u, false},
        {data::range(0ull, ULLONG_MAX).count(), ULLONG_MAX, false},
        {data::range(LLONG_MIN, LLONG_MAX).count(), ULLONG_MAX, false},
        {data::range(LLONG_MAX, LLONG_MIN, -3).count(), 6148914691236517205u, false},
        {data::range(0.0, 1.0, 0.1).count(), 10, false},
        {data::range(0.0, 1e30, 1e-10).count(), ULLONG_MAX, true},
        {data::range(0.0, std::numeric_limits<double>::quiet_NaN()).count(), 0, false},
        {data::product(data::range(0ull, ULLONG_MAX), data::values(1, 2)).count(), ULLONG_MAX, true},
        {data::product(data::range(0, 100000), data::range(0, 100000)).count(), 10000000000u, false},
        {data::product(data::range(0ull, ULLONG_MAX), std::vector<int>()).count(), 0, false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(rows[i].count.value, rows[i].value) << i;
        EXPECT_EQ(rows[i].count.more, rows[i].more) << i;
    }
}

// The most a data test case takes is checked before the first value is
// made.
TEST(data_generate, of_more_values_than_a_data_test_case_takes_makes_none)
{
    int made = 0;
    try {
        // This is one more than the limit named in the message, so it is the smallest count
        // refused.
        data::generate(10000001, [&](int i) { return made += i; });
        ADD_FAILURE() << "no error";
    } catch (generation_error const& error) {
        EXPECT_EQ(error.text(), "has 10000001 samples; a data test case can have at most 10000000");
    }
    EXPECT_EQ(made, 0);
}

TEST(data_range, with_a_step_of_zero_is_a_mistake_of_the_case)
{
    try {
        // A step of 0 would never reach 3. The call to range itself throws, before a count or a
        // sample is asked for.
        data::range(0, 3, 0);
        ADD_FAILURE() << "no error";
    } catch (generation_error const& error) {
        EXPECT_EQ(error.text(), "has a data::range whose step is 0");
    }
}

TEST(data_generate, calls_the_callable_with_each_index_in_order)
{
    std::vector<int> seen;
    // The result holds what the callable returns, here strings, and not the indices: index 3 gives
    // "9".
    auto const made = data::generate(4, [&](int i) {
        seen.push_back(i);
        return std::to_string(i * i);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(made, (texts{"0", "1", "4", "9"}));
    EXPECT_TRUE(data::generate(0, [](int i) { return i; }).empty());
}

TEST(data_sample, is_tuple_like)
{
    data::sample<int, std::string> const s(7, "seven");
    static_assert(std::tuple_size<decltype(s)>::value == 2);
    // The type is spelled out without const because tuple_element adds the const of a tuple type
    // to its elements; decltype(s) would give std::string const.
    static_assert(std::is_same_v<std::tuple_element_t<1, data::sample<int, std::string>>, std::string>);
    EXPECT_EQ(data::get<0>(s), 7);
    EXPECT_EQ(data::get<1>(s), "seven");
}

TEST(typed_case_names, are_the_macro_arguments_as_written_without_parentheses)
{
    using quort::unit_test::ut_detail::written_type_names;
    EXPECT_EQ(written_type_names("int"), (texts{"int"}));
    EXPECT_EQ(written_type_names("int, std::string,unsigned  long"), (texts{"int", "std::string", "unsigned  long"}));
    // Commas split the list only outside parentheses, which is how a type with commas of its own
    // can be one argument. The enclosing pair is dropped, the inner (char) stays.
    EXPECT_EQ(written_type_names("(std::map<int, int>), (std::pair<int, (char)>)"),
              (texts{"std::map<int, int>", "std::pair<int, (char)>"}));
    // The first and last parentheses of "(a)(b)" are not a pair, so nothing is removed there,
    // while "((c))" loses both of its enclosing pairs.
    EXPECT_EQ(written_type_names("(a)(b), ((c))"), (texts{"(a)(b)", "c"}));
}

// The preprocessor writes a blank wherever the list had one, before a comma
// too; a name keeps none at either end, whatever the blank.
TEST(typed_case_names, keep_no_blank_at_either_end)
{
    using quort::unit_test::ut_detail::written_type_names;
    struct row {
        char const* written;
        texts names;
    };
    // Trimming applies on both sides of the parentheses: "( unsigned ) " loses the blank after the
    // pair and those within it.
    row const rows[] = {
        {"int , long", {"int", "long"}},
        {" int\t,\nlong \r", {"int", "long"}},
        {"(std::map<int, int>) , char", {"std::map<int, int>", "char"}},
        {"( unsigned ) ,short", {"unsigned", "short"}},
    };
    for (row const& r : rows)
        EXPECT_EQ(written_type_names(r.written), r.names) << r.written;
}

TEST(typed_case_names, of_a_type_list_are_the_compilers)
{
    using quort::unit_test::ut_detail::type_name;
    // With GCC and Clang, type_info::name() gives a mangled name, such as "i" for int, so
    // type_name has to return the readable spelling instead.
    EXPECT_EQ(type_name(typeid(int)), "int");
    EXPECT_EQ(type_name(typeid(unsigned long)), "unsigned long");
    EXPECT_EQ(type_name(typeid(std::pair<int, char>)), "std::pair<int, char>");
}
