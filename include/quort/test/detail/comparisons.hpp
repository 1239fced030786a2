#ifndef QUORT_TEST_DETAIL_COMPARISONS_HPP
#define QUORT_TEST_DETAIL_COMPARISONS_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/predicate_result.hpp>

#include <cstdint>
#include <type_traits>

namespace quort {
namespace test_tools {
namespace tt_detail {

// How the checks compare what they are given.

// The operands' types are the caller's: a size compared with an int, a
// float with a double, floating values compared exactly, are what the check
// was asked for, and the closeness checks compare exactly on purpose too.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wfloat-equal"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#endif
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wimplicit-int-float-conversion"
#endif

predicate_result equal_impl(char const* left, char const* right);
predicate_result equal_impl(wchar_t const* left, wchar_t const* right);

// True unless the expansion, after a two-character lead, reads as the name.
bool is_defined_impl(unit_test::const_string symbol_name, unit_test::const_string symbol_value);

template <typename T>
struct c_string_of {
    using type = void;
};
template <>
struct c_string_of<char*> {
    using type = char const*;
};
template <>
struct c_string_of<char const*> {
    using type = char const*;
};
template <>
struct c_string_of<wchar_t*> {
    using type = wchar_t const*;
};
template <>
struct c_string_of<wchar_t const*> {
    using type = wchar_t const*;
};

// The order of two C strings' contents, as strcmp gives it; a null pointer
// comes before every string and equals only another null pointer.
int compare_impl(char const* left, char const* right);
int compare_impl(wchar_t const* left, wchar_t const* right);

// The relations the comparison checks test, each with its operator's text
// and the text of the relation that holds when it does not.
#define QUORT_TT_RELATION_(NAME, OP, CHECKED, HELD)                                                                    \
    struct NAME {                                                                                                      \
        static constexpr char const* checked = CHECKED;                                                                \
        static constexpr char const* held = HELD;                                                                      \
        template <typename L, typename R>                                                                              \
        static bool of(L const& left, R const& right)                                                                  \
        {                                                                                                              \
            return static_cast<bool>(left OP right);                                                                   \
        }                                                                                                              \
    }

QUORT_TT_RELATION_(equal_to, ==, " == ", " != ");
QUORT_TT_RELATION_(not_equal_to, !=, " != ", " == ");
QUORT_TT_RELATION_(less, <, " < ", " >= ");
QUORT_TT_RELATION_(less_equal, <=, " <= ", " > ");
QUORT_TT_RELATION_(greater, >, " > ", " <= ");
QUORT_TT_RELATION_(greater_equal, >=, " >= ", " < ");

#undef QUORT_TT_RELATION_

// Two C strings of one character type compare by content, everything else
// with its own operator.
template <typename Relation, typename L, typename R>
bool relation_holds(L const& left, R const& right)
{
    using lc = typename c_string_of<std::decay_t<L>>::type;
    using rc = typename c_string_of<std::decay_t<R>>::type;
    if constexpr (!std::is_void<lc>::value && std::is_same<lc, rc>::value)
        return Relation::of(compare_impl(static_cast<lc>(left), static_cast<rc>(right)), 0);
    else
        return Relation::of(left, right);
}

// The checks compare magnitudes only, where a negative zero or a NaN behaves
// as under std::fabs; <cmath> would weigh on every test file.
template <typename FPT>
FPT magnitude(FPT v)
{
    return v < 0 ? -v : v;
}

template <typename FPT>
bool close_at_tolerance(FPT left, FPT right, FPT percent)
{
    if (left == right)
        return true;
    FPT const diff = magnitude(left - right);
    FPT const fraction = percent / 100;
    // Nothing but zero itself is close to zero.
    return left != 0 && right != 0 && diff / magnitude(left) <= fraction && diff / magnitude(right) <= fraction;
}

// The bits of an integer, for the bitwise comparison.
template <typename T>
std::uintmax_t bits_of(T v)
{
    static_assert(std::is_integral<T>::value && !std::is_same<T, bool>::value,
                  "bitwise comparison needs integer operands");
    return static_cast<std::uintmax_t>(static_cast<std::make_unsigned_t<T>>(v));
}

#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
