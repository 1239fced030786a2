#ifndef QUORT_TEST_DETAIL_CHECKS_HPP
#define QUORT_TEST_DETAIL_CHECKS_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/detail/check_engine.hpp>
#include <quort/test/detail/comparisons.hpp>
#include <quort/test/detail/operand_view.hpp>
#include <quort/test/detail/value_printing.hpp>
#include <quort/test/predicate_result.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quort {
namespace test_tools {
namespace tt_detail {

// The checks behind the macros. Each evaluates its predicate inline and
// leaves the composition of texts to out-of-line reporting, which a passing
// check reaches only when the log writes passed checks.

template <typename P>
predicate_result as_predicate(P const& p)
{
    return static_cast<bool>(p);
}
inline predicate_result const& as_predicate(predicate_result const& pr) { return pr; }

template <typename P>
bool truth_of(P const& p)
{
    return static_cast<bool>(p);
}
inline bool truth_of(predicate_result const& pr) { return pr.value(); }

// The outcome for check_impl, from the truth value already taken, so that a
// conversion to bool runs once.
template <typename P>
predicate_result outcome_of(P const&, bool passed)
{
    return passed;
}
inline predicate_result const& outcome_of(predicate_result const& pr, bool) { return pr; }

void report_pred(predicate_result const& pr, char const* expr, unit_test::const_string file, std::uint32_t line,
                 tool_level tl);
// Keeps the making of a predicate_result out of the caller's code.
void report_pred(bool passed, char const* expr, unit_test::const_string file, std::uint32_t line, tool_level tl);

// A plain truth value needs no predicate_result on the passing path. The
// check functions take the file name as __FILE__ gives it: its range is made
// only when the entry is.
inline void check_pred(bool passed, char const* expr, char const* file, std::uint32_t line, tool_level tl)
{
    if (!passed || !pass_quietly(file, line))
        report_pred(passed, expr, file, line, tl);
}

inline void check_pred(predicate_result const& pr, char const* expr, char const* file, std::uint32_t line,
                       tool_level tl)
{
    if (!pr.value() || !pass_quietly(file, line))
        report_pred(pr, expr, file, line, tl);
}

template <typename P>
void check_pred(P const& p, char const* expr, char const* file, std::uint32_t line, tool_level tl)
{
    check_pred(static_cast<bool>(p), expr, file, line, tl);
}

// The report of a relation check, for every relation and operand type: the
// operands' texts, and their quoted forms when both are strings and the
// plain form of one hides a difference.
void report_relation(bool passed, operand_view left, operand_view right, char const* left_expr, char const* right_expr,
                     char const* checked, char const* held, unit_test::const_string file, std::uint32_t line,
                     tool_level tl);

// _EQUAL, _NE, _LT, _LE, _GT and _GE: the relation is tested inline, as a
// passing check costs nothing more than the comparison and the count.
template <typename Relation, typename L, typename R>
void check_relation(L const& left, R const& right, char const* left_expr, char const* right_expr, char const* file,
                    std::uint32_t line, tool_level tl)
{
    bool const passed = relation_holds<Relation>(left, right);
    if (!passed || !pass_quietly(file, line))
        report_relation(passed, view_of(read_once(left)), view_of(read_once(right)), left_expr, right_expr,
                        Relation::checked, Relation::held, file, line, tl);
}

// A floating value shows as the comparison reads it, converted to the type
// compared in; other values show as they are.
template <typename FPT, typename V>
std::string compared_text(V const& v)
{
    if constexpr (std::is_floating_point<V>::value)
        return value_text(static_cast<FPT>(v));
    else
        return value_text(v);
}

template <typename FPT, typename L, typename R, typename T>
[[gnu::cold, gnu::noinline]] void report_close(bool passed, L const& left, R const& right, T const& tolerance,
                                               char const* left_expr, char const* right_expr,
                                               char const* tolerance_expr, unit_test::const_string file,
                                               std::uint32_t line, tool_level tl)
{
    std::string const left_value = compared_text<FPT>(left);
    std::string const right_value = compared_text<FPT>(right);
    std::string const tolerance_value = compared_text<FPT>(tolerance);
    wrap_stringstream descr;
    check_impl(passed, descr, file, line, tl, ct_close, 0, left_expr, left_value.c_str(), right_expr,
               right_value.c_str(), tolerance_expr, tolerance_value.c_str());
}

// Compares in the widest of the operand types, and at least in double.
template <typename L, typename R, typename T>
void check_close(L const& left, R const& right, T const& tolerance, char const* left_expr, char const* right_expr,
                 char const* tolerance_expr, char const* file, std::uint32_t line, tool_level tl)
{
    using fpt = std::common_type_t<L, R, T, double>;
    bool const passed =
        close_at_tolerance(static_cast<fpt>(left), static_cast<fpt>(right), static_cast<fpt>(tolerance));
    if (!passed || !pass_quietly(file, line))
        report_close<fpt>(passed, left, right, tolerance, left_expr, right_expr, tolerance_expr, file, line, tl);
}

template <typename FPT, typename V, typename T>
[[gnu::cold, gnu::noinline]] void report_small(bool passed, V const& value, T const& tolerance, char const* value_expr,
                                               char const* tolerance_expr, unit_test::const_string file,
                                               std::uint32_t line, tool_level tl)
{
    std::string const value_value = compared_text<FPT>(value);
    std::string const tolerance_value = compared_text<FPT>(tolerance);
    wrap_stringstream descr;
    check_impl(passed, descr, file, line, tl, ct_small, 0, value_expr, value_value.c_str(), tolerance_expr,
               tolerance_value.c_str());
}

template <typename V, typename T>
void check_small(V const& value, T const& tolerance, char const* value_expr, char const* tolerance_expr,
                 char const* file, std::uint32_t line, tool_level tl)
{
    using fpt = std::common_type_t<V, T, double>;
    bool const passed = magnitude(static_cast<fpt>(value)) <= static_cast<fpt>(tolerance);
    if (!passed || !pass_quietly(file, line))
        report_small<fpt>(passed, value, tolerance, value_expr, tolerance_expr, file, line, tl);
}

// The texts of the n arguments of a parenthesised argument list: read from
// the list as written, or, when that is no list of n arguments (a macro in
// it stands for several), from the list as the preprocessor expanded it.
std::vector<std::string> argument_texts(char const* written_list, char const* expanded_list, std::size_t n);

// The arguments of a predicate check as the macro forwards them, held by
// reference until the check's statement ends: a tuple of references without
// <tuple>, which would cost every including file more than this.
template <typename... A>
struct argument_refs {};

template <typename H, typename... T>
struct argument_refs<H, T...> {
    argument_refs(H&& h, T&&... t) : head(static_cast<H&&>(h)), tail(static_cast<T&&>(t)...) {}

    H&& head;
    argument_refs<T...> tail;
};

template <typename... A>
argument_refs<A&&...> forward_arguments(A&&... args)
{
    return argument_refs<A&&...>(static_cast<A&&>(args)...);
}

// Argument I, as an lvalue.
template <std::size_t I, typename H, typename... T>
auto& argument(argument_refs<H, T...> const& args)
{
    if constexpr (I == 0)
        return args.head;
    else
        return argument<I - 1>(args.tail);
}

template <typename F, typename... A, std::size_t... I>
decltype(auto) call_with(F const& pred, argument_refs<A...> const& args, std::index_sequence<I...>)
{
    return pred(argument<I>(args)...);
}

template <typename... A, std::size_t... I, std::size_t... J>
[[gnu::cold, gnu::noinline]] void
report_pred_args(predicate_result const& pr, argument_refs<A...> const& args, char const* pred_expr,
                 char const* args_expr, char const* expanded_args_expr, unit_test::const_string file,
                 std::uint32_t line, tool_level tl, std::index_sequence<I...>, std::index_sequence<J...>)
{
    [[maybe_unused]] std::vector<std::string> const exprs = argument_texts(args_expr, expanded_args_expr, sizeof...(A));
    // Expression and value texts alternate, as check_impl reads them; a
    // predicate without arguments leaves both unused.
    [[maybe_unused]] std::vector<std::string> texts(2 * sizeof...(A));
    ((texts[2 * I] = exprs[I], texts[2 * I + 1] = value_text(argument<I>(args))), ...);
    wrap_stringstream descr;
    descr << pred_expr;
    check_impl(pr, descr, file, line, tl, ct_pred_args, static_cast<std::uint32_t>(sizeof...(A)), texts[J].c_str()...);
}

template <typename F, typename... A>
void check_pred_args(F const& pred, argument_refs<A...>&& args, char const* pred_expr, char const* args_expr,
                     char const* expanded_args_expr, char const* file, std::uint32_t line, tool_level tl)
{
    auto&& outcome = call_with(pred, args, std::index_sequence_for<A...>());
    predicate_result const& pr = as_predicate(outcome);
    if (!pr.value() || !pass_quietly(file, line))
        report_pred_args(pr, args, pred_expr, args_expr, expanded_args_expr, file, line, tl,
                         std::index_sequence_for<A...>(), std::make_index_sequence<2 * sizeof...(A)>());
}

// Turns the result false on the first problem and separates later ones.
std::ostream& next_mismatch(predicate_result& pr);

template <typename T1, typename T2>
[[gnu::cold, gnu::noinline]] void note_mismatch(predicate_result& pr, std::size_t pos, T1 const& left, T2 const& right)
{
    next_mismatch(pr) << "Mismatch at position " << pos << ": " << value_text(left) << " != " << value_text(right);
}

void report_equal_collections(predicate_result& pr, std::size_t left_size, std::size_t right_size,
                              char const* left_begin, char const* left_end, char const* right_begin,
                              char const* right_end, unit_test::const_string file, std::uint32_t line, tool_level tl);

template <typename I1, typename I2>
void check_equal_collections(I1 left_begin, I1 left_end, I2 right_begin, I2 right_end, char const* left_begin_expr,
                             char const* left_end_expr, char const* right_begin_expr, char const* right_end_expr,
                             char const* file, std::uint32_t line, tool_level tl)
{
    predicate_result pr(true);
    std::size_t pos = 0;
    for (; left_begin != left_end && right_begin != right_end; ++left_begin, ++right_begin, ++pos)
        if (!equal_to::of(*left_begin, *right_begin))
            note_mismatch(pr, pos, *left_begin, *right_begin);
    std::size_t left_size = pos;
    std::size_t right_size = pos;
    for (; left_begin != left_end; ++left_begin)
        ++left_size;
    for (; right_begin != right_end; ++right_begin)
        ++right_size;
    if (left_size != right_size || !pr.value() || !pass_quietly(file, line))
        report_equal_collections(pr, left_size, right_size, left_begin_expr, left_end_expr, right_begin_expr,
                                 right_end_expr, file, line, tl);
}

void report_bitwise_equal(std::uintmax_t left, std::size_t left_bits, std::uintmax_t right, std::size_t right_bits,
                          char const* left_expr, char const* right_expr, unit_test::const_string file,
                          std::uint32_t line, tool_level tl);

template <typename L, typename R>
void check_bitwise_equal(L const& left, R const& right, char const* left_expr, char const* right_expr, char const* file,
                         std::uint32_t line, tool_level tl)
{
    std::uintmax_t const left_value = bits_of(left);
    std::uintmax_t const right_value = bits_of(right);
    bool const passed = left_value == right_value && sizeof(L) == sizeof(R);
    if (!passed || !pass_quietly(file, line))
        report_bitwise_equal(left_value, sizeof(L) * CHAR_BIT, right_value, sizeof(R) * CHAR_BIT, left_expr, right_expr,
                             file, line, tl);
}

// Reports what escaped a statement that should have thrown nothing.
void report_no_throw(std::exception_ptr const& escaped, char const* descr, unit_test::const_string file,
                     std::uint32_t line, tool_level tl);

// What a throw check met instead of the exception it expected: its type,
// then ": " and what() for a standard exception or the text of a C string.
std::string thrown_text(std::exception_ptr const& thrown);

void report_throw(bool thrown, std::exception_ptr const& other, char const* descr, unit_test::const_string file,
                  std::uint32_t line, tool_level tl);

inline void check_throw(bool thrown, std::exception_ptr const& other, char const* descr, char const* file,
                        std::uint32_t line, tool_level tl)
{
    if (!thrown || !pass_quietly(file, line))
        report_throw(thrown, other, descr, file, line, tl);
}

void report_throw_with(bool thrown, std::string_view what, std::string_view expected, std::exception_ptr const& other,
                       char const* descr, unit_test::const_string file, std::uint32_t line, tool_level tl);

inline void check_throw_with(bool thrown, std::string_view what, std::string_view expected,
                             std::exception_ptr const& other, char const* descr, char const* file, std::uint32_t line,
                             tool_level tl)
{
    if (!thrown || what != expected || !pass_quietly(file, line))
        report_throw_with(thrown, what, expected, other, descr, file, line, tl);
}

inline void check_no_throw(std::exception_ptr const& escaped, char const* descr, char const* file, std::uint32_t line,
                           tool_level tl)
{
    if (escaped || !pass_quietly(file, line))
        report_no_throw(escaped, descr, file, line, tl);
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
