#ifndef QUORT_TEST_TEST_TOOLS_HPP
#define QUORT_TEST_TEST_TOOLS_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace quort {
namespace test_tools {

// The outcome of a predicate, with an optional explanation. Copies share the
// explanation stream.
class predicate_result {
public:
    predicate_result(bool pv) : m_value(pv) {}

    bool value() const { return m_value; }
    bool operator!() const { return !m_value; }

    // Creates an empty message on first use.
    wrap_stringstream& message();
    bool has_message() const { return m_message != nullptr; }
    // Only for a result that has a message.
    std::string const& message_text() const;

private:
    bool m_value;
    std::shared_ptr<wrap_stringstream> m_message;
};

namespace tt_detail {

enum tool_level { tl_warn = 0, tl_check = 1, tl_require = 2, tl_pass = 3 };

enum check_type {
    ct_pred = 0,
    ct_pred_msg = 1,
    ct_equal = 2,
    ct_close = 3,
    ct_small = 4,
    ct_bitwise_equal = 5,
    ct_message = 6,
    ct_checkpoint = 7,
    ct_pred_args = 8,
    ct_equal_range = 9
};

// Counts the outcome, writes the entry of its kind and aborts the test case
// after a failed critical check. The trailing texts are char const*, as many
// as the check type reads.
void check_impl(predicate_result const& pr, wrap_stringstream& check_descr, unit_test::const_string file_name,
                std::uint32_t line_num, tool_level tl, check_type ct, std::uint32_t num_args, ...);

// The passing path of the check macros: when the log would not write the
// entry of a passed check, counts the pass and leaves the log's entry state
// as that entry would, and returns true. Otherwise does nothing and returns
// false, and the caller composes the entry for check_impl. The file name
// must live as long as the program, as __FILE__ does.
bool pass_quietly(unit_test::const_string file_name, std::uint32_t line_num);

//____________________________________________________________________________
// Value printing

template <typename T>
struct print_log_value {
    void operator()(std::ostream& ostr, T const& t) const;
};

template <>
struct print_log_value<char> {
    void operator()(std::ostream& ostr, char t) const;
};

template <>
struct print_log_value<unsigned char> {
    void operator()(std::ostream& ostr, unsigned char t) const;
};

template <>
struct print_log_value<char const*> {
    void operator()(std::ostream& ostr, char const* t) const;
};

template <>
struct print_log_value<wchar_t const*> {
    void operator()(std::ostream& ostr, wchar_t const* t) const;
};

// The shortest text that reads back as the same value.
void print_shortest(std::ostream& ostr, float v);
void print_shortest(std::ostream& ostr, double v);
void print_shortest(std::ostream& ostr, long double v);

template <typename T, typename = void>
struct is_streamable : std::false_type {};

template <typename T>
struct is_streamable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<T const&>())>>
    : std::true_type {};

template <typename T>
void print_log_value<T>::operator()(std::ostream& ostr, T const& t) const
{
    if constexpr (std::is_floating_point<T>::value)
        print_shortest(ostr, t);
    else if constexpr (is_streamable<T>::value)
        ostr << t;
    else if constexpr (std::is_enum<T>::value)
        ostr << +static_cast<std::underlying_type_t<T>>(t);
    else
        ostr << "<unprintable>";
}

// Values are printed as their decayed type, with modifiable C strings
// printed as constant ones.
template <typename T>
struct printed_type {
    using type = T;
};
template <>
struct printed_type<char*> {
    using type = char const*;
};
template <>
struct printed_type<wchar_t*> {
    using type = wchar_t const*;
};

template <typename T>
void print_value(std::ostream& ostr, T const& t)
{
    using printed = typename printed_type<std::decay_t<T>>::type;
    // A volatile value is read once into a plain one.
    if constexpr (std::is_volatile<T>::value)
        print_log_value<printed>()(ostr, static_cast<printed>(t));
    else
        print_log_value<printed>()(ostr, t);
}

// Each value gets a stream of its own, so that a printer leaving the stream
// in hexadecimal cannot change how the next value reads.
template <typename T>
std::string value_text(T const& t)
{
    std::ostringstream ostr;
    print_value(ostr, t);
    return ostr.str();
}

//____________________________________________________________________________
// Comparison helpers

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

// Two C strings of one character type compare by content, everything else
// with its own ==.
template <typename L, typename R>
bool equal_values(L const& left, R const& right)
{
    using lc = typename c_string_of<std::decay_t<L>>::type;
    using rc = typename c_string_of<std::decay_t<R>>::type;
    if constexpr (!std::is_void<lc>::value && std::is_same<lc, rc>::value)
        return equal_impl(static_cast<lc>(left), static_cast<rc>(right)).value();
    else
        return static_cast<bool>(left == right);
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

template <std::size_t N>
unit_test::const_string file_range(char const (&file)[N])
{
    return unit_test::const_string(file, file + N - 1);
}

template <typename P>
predicate_result as_predicate(P const& p)
{
    return static_cast<bool>(p);
}
inline predicate_result const& as_predicate(predicate_result const& pr) { return pr; }

//____________________________________________________________________________
// The checks behind the macros. Each evaluates its predicate inline and
// leaves the composition of texts to out-of-line reporting, which a passing
// check reaches only when the log writes passed checks.

void report_pred(predicate_result const& pr, char const* expr, unit_test::const_string file, std::uint32_t line,
                 tool_level tl);
// Keeps the making of a predicate_result out of the caller's code.
void report_pred(bool passed, char const* expr, unit_test::const_string file, std::uint32_t line, tool_level tl);

// A plain truth value needs no predicate_result on the passing path.
template <typename P>
void check_pred(P const& p, char const* expr, unit_test::const_string file, std::uint32_t line, tool_level tl)
{
    bool const passed = static_cast<bool>(p);
    if (!passed || !pass_quietly(file, line))
        report_pred(passed, expr, file, line, tl);
}

inline void check_pred(predicate_result const& pr, char const* expr, unit_test::const_string file, std::uint32_t line,
                       tool_level tl)
{
    if (!pr.value() || !pass_quietly(file, line))
        report_pred(pr, expr, file, line, tl);
}

template <typename L, typename R>
[[gnu::cold, gnu::noinline]] void report_equal(bool passed, L const& left, R const& right, char const* left_expr,
                                              char const* right_expr, unit_test::const_string file,
                                              std::uint32_t line, tool_level tl)
{
    std::string const left_value = value_text(left);
    std::string const right_value = value_text(right);
    wrap_stringstream descr;
    check_impl(passed, descr, file, line, tl, ct_equal, 0, left_expr, left_value.c_str(), right_expr,
               right_value.c_str());
}

template <typename L, typename R>
void check_equal(L const& left, R const& right, char const* left_expr, char const* right_expr,
                 unit_test::const_string file, std::uint32_t line, tool_level tl)
{
    bool const passed = equal_values(left, right);
    if (!passed || !pass_quietly(file, line))
        report_equal(passed, left, right, left_expr, right_expr, file, line, tl);
}

template <typename L, typename R, typename T>
[[gnu::cold, gnu::noinline]] void report_close(bool passed, L const& left, R const& right, T const& tolerance,
                                              char const* left_expr, char const* right_expr,
                                              char const* tolerance_expr, unit_test::const_string file,
                                              std::uint32_t line, tool_level tl)
{
    std::string const left_value = value_text(left);
    std::string const right_value = value_text(right);
    std::string const tolerance_value = value_text(tolerance);
    wrap_stringstream descr;
    check_impl(passed, descr, file, line, tl, ct_close, 0, left_expr, left_value.c_str(), right_expr,
               right_value.c_str(), tolerance_expr, tolerance_value.c_str());
}

// Compares in the widest of the operand types, and at least in double.
template <typename L, typename R, typename T>
void check_close(L const& left, R const& right, T const& tolerance, char const* left_expr, char const* right_expr,
                 char const* tolerance_expr, unit_test::const_string file, std::uint32_t line, tool_level tl)
{
    using fpt = std::common_type_t<L, R, T, double>;
    bool const passed =
        close_at_tolerance(static_cast<fpt>(left), static_cast<fpt>(right), static_cast<fpt>(tolerance));
    if (!passed || !pass_quietly(file, line))
        report_close(passed, left, right, tolerance, left_expr, right_expr, tolerance_expr, file, line, tl);
}

template <typename V, typename T>
[[gnu::cold, gnu::noinline]] void report_small(bool passed, V const& value, T const& tolerance,
                                              char const* value_expr, char const* tolerance_expr,
                                              unit_test::const_string file, std::uint32_t line, tool_level tl)
{
    std::string const value_value = value_text(value);
    std::string const tolerance_value = value_text(tolerance);
    wrap_stringstream descr;
    check_impl(passed, descr, file, line, tl, ct_small, 0, value_expr, value_value.c_str(), tolerance_expr,
               tolerance_value.c_str());
}

template <typename V, typename T>
void check_small(V const& value, T const& tolerance, char const* value_expr, char const* tolerance_expr,
                 unit_test::const_string file, std::uint32_t line, tool_level tl)
{
    using fpt = std::common_type_t<V, T, double>;
    bool const passed = magnitude(static_cast<fpt>(value)) <= static_cast<fpt>(tolerance);
    if (!passed || !pass_quietly(file, line))
        report_small(passed, value, tolerance, value_expr, tolerance_expr, file, line, tl);
}

// Splits the text of a parenthesised argument list into the texts of its n
// arguments.
std::vector<std::string> argument_texts(char const* argument_list, std::size_t n);

template <typename... A, std::size_t... I, std::size_t... J>
[[gnu::cold, gnu::noinline]] void report_pred_args(predicate_result const& pr, std::tuple<A...> const& args,
                                                  char const* pred_expr, char const* args_expr,
                                                  unit_test::const_string file, std::uint32_t line,
                                                  tool_level tl, std::index_sequence<I...>,
                                                  std::index_sequence<J...>)
{
    [[maybe_unused]] std::vector<std::string> const exprs = argument_texts(args_expr, sizeof...(A));
    // Expression and value texts alternate, as check_impl reads them; a
    // predicate without arguments leaves both unused.
    [[maybe_unused]] std::array<std::string, 2 * sizeof...(A)> texts;
    ((texts[2 * I] = exprs[I], texts[2 * I + 1] = value_text(std::get<I>(args))), ...);
    wrap_stringstream descr;
    descr << pred_expr;
    check_impl(pr, descr, file, line, tl, ct_pred_args, static_cast<std::uint32_t>(sizeof...(A)),
               texts[J].c_str()...);
}

template <typename F, typename... A>
void check_pred_args(F const& pred, std::tuple<A...>&& args, char const* pred_expr, char const* args_expr,
                     unit_test::const_string file, std::uint32_t line, tool_level tl)
{
    auto&& outcome = std::apply(pred, args);
    predicate_result const& pr = as_predicate(outcome);
    if (!pr.value() || !pass_quietly(file, line))
        report_pred_args(pr, args, pred_expr, args_expr, file, line, tl, std::index_sequence_for<A...>(),
                         std::make_index_sequence<2 * sizeof...(A)>());
}

// Turns the result false on the first problem and separates later ones.
std::ostream& next_mismatch(predicate_result& pr);

template <typename T1, typename T2>
[[gnu::cold, gnu::noinline]] void note_mismatch(predicate_result& pr, std::size_t pos, T1 const& left,
                                               T2 const& right)
{
    next_mismatch(pr) << "Mismatch at position " << pos << ": " << value_text(left) << " != " << value_text(right);
}

void report_equal_collections(predicate_result& pr, std::size_t left_size, std::size_t right_size,
                              char const* left_begin, char const* left_end, char const* right_begin,
                              char const* right_end, unit_test::const_string file, std::uint32_t line,
                              tool_level tl);

template <typename I1, typename I2>
void check_equal_collections(I1 left_begin, I1 left_end, I2 right_begin, I2 right_end, char const* left_begin_expr,
                             char const* left_end_expr, char const* right_begin_expr, char const* right_end_expr,
                             unit_test::const_string file, std::uint32_t line, tool_level tl)
{
    predicate_result pr(true);
    std::size_t pos = 0;
    for (; left_begin != left_end && right_begin != right_end; ++left_begin, ++right_begin, ++pos)
        if (!(*left_begin == *right_begin))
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

template <typename T>
std::uintmax_t bits_of(T v)
{
    static_assert(std::is_integral<T>::value && !std::is_same<T, bool>::value,
                  "bitwise comparison needs integer operands");
    return static_cast<std::uintmax_t>(static_cast<std::make_unsigned_t<T>>(v));
}

void report_bitwise_equal(std::uintmax_t left, std::size_t left_bits, std::uintmax_t right, std::size_t right_bits,
                          char const* left_expr, char const* right_expr, unit_test::const_string file,
                          std::uint32_t line, tool_level tl);

template <typename L, typename R>
void check_bitwise_equal(L const& left, R const& right, char const* left_expr, char const* right_expr,
                         unit_test::const_string file, std::uint32_t line, tool_level tl)
{
    std::uintmax_t const left_value = bits_of(left);
    std::uintmax_t const right_value = bits_of(right);
    bool const passed = left_value == right_value && sizeof(L) == sizeof(R);
    if (!passed || !pass_quietly(file, line))
        report_bitwise_equal(left_value, sizeof(L) * CHAR_BIT, right_value, sizeof(R) * CHAR_BIT, left_expr,
                             right_expr, file, line, tl);
}

// Reports what escaped a statement that should have thrown nothing.
void report_no_throw(std::exception_ptr const& escaped, char const* descr, unit_test::const_string file,
                     std::uint32_t line, tool_level tl);

inline void check_no_throw(std::exception_ptr const& escaped, char const* descr, unit_test::const_string file,
                           std::uint32_t line, tool_level tl)
{
    if (escaped || !pass_quietly(file, line))
        report_no_throw(escaped, descr, file, line, tl);
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

//____________________________________________________________________________
// The check macros. Each evaluates every argument once and is one statement.
// The public macros take the texts of their arguments themselves, so a macro
// used inside a check shows as written, not expanded.

#define QUORT_TT_STRINGIZE_I_(x) #x
#define QUORT_TT_STRINGIZE_(x) QUORT_TT_STRINGIZE_I_(x)
#define QUORT_TT_FILE_ ::quort::test_tools::tt_detail::file_range(__FILE__)
#define QUORT_TT_LEVEL_(TL) ::quort::test_tools::tt_detail::TL

#define QUORT_TT_PRED_(P, P_TEXT, TL)                                                                                 \
    ::quort::test_tools::tt_detail::check_pred((P), P_TEXT, QUORT_TT_FILE_, __LINE__, QUORT_TT_LEVEL_(TL))

#define QUORT_TT_MESSAGE_(P, M, TL, CT)                                                                               \
    do {                                                                                                              \
        ::quort::test_tools::predicate_result const quort_tt_pred_(                                                   \
            ::quort::test_tools::tt_detail::as_predicate(P));                                                         \
        ::quort::wrap_stringstream quort_tt_descr_;                                                                   \
        quort_tt_descr_ << M;                                                                                         \
        ::quort::test_tools::tt_detail::check_impl(quort_tt_pred_, quort_tt_descr_, QUORT_TT_FILE_, __LINE__,         \
                                                   QUORT_TT_LEVEL_(TL), ::quort::test_tools::tt_detail::CT, 0);       \
    } while (false)

#define QUORT_TT_EQUAL_(L, R, L_TEXT, R_TEXT, TL)                                                                     \
    ::quort::test_tools::tt_detail::check_equal((L), (R), L_TEXT, R_TEXT, QUORT_TT_FILE_, __LINE__, QUORT_TT_LEVEL_(TL))

#define QUORT_TT_CLOSE_(L, R, T, L_TEXT, R_TEXT, T_TEXT, TL)                                                          \
    ::quort::test_tools::tt_detail::check_close((L), (R), (T), L_TEXT, R_TEXT, T_TEXT, QUORT_TT_FILE_, __LINE__,      \
                                                QUORT_TT_LEVEL_(TL))

#define QUORT_TT_SMALL_(V, T, V_TEXT, T_TEXT, TL)                                                                     \
    ::quort::test_tools::tt_detail::check_small((V), (T), V_TEXT, T_TEXT, QUORT_TT_FILE_, __LINE__, QUORT_TT_LEVEL_(TL))

#define QUORT_TT_PREDICATE_(F, ARGS, F_TEXT, ARGS_TEXT, TL)                                                           \
    ::quort::test_tools::tt_detail::check_pred_args(                                                                  \
        [&](auto&&... quort_tt_args_) -> decltype(auto) {                                                             \
            return F(static_cast<decltype(quort_tt_args_)&&>(quort_tt_args_)...);                                     \
        },                                                                                                            \
        ::std::forward_as_tuple ARGS, F_TEXT, ARGS_TEXT, QUORT_TT_FILE_, __LINE__, QUORT_TT_LEVEL_(TL))

#define QUORT_TT_EQUAL_COLLECTIONS_(B1, E1, B2, E2, B1_TEXT, E1_TEXT, B2_TEXT, E2_TEXT, TL)                           \
    ::quort::test_tools::tt_detail::check_equal_collections((B1), (E1), (B2), (E2), B1_TEXT, E1_TEXT, B2_TEXT,       \
                                                            E2_TEXT,                                                 \
                                                            QUORT_TT_FILE_, __LINE__, QUORT_TT_LEVEL_(TL))

#define QUORT_TT_BITWISE_EQUAL_(L, R, L_TEXT, R_TEXT, TL)                                                             \
    ::quort::test_tools::tt_detail::check_bitwise_equal((L), (R), L_TEXT, R_TEXT, QUORT_TT_FILE_, __LINE__,           \
                                                        QUORT_TT_LEVEL_(TL))

#define QUORT_TT_THROW_(S, E, S_TEXT, E_TEXT, TL)                                                                     \
    do {                                                                                                              \
        bool quort_tt_thrown_ = false;                                                                                \
        try {                                                                                                         \
            S;                                                                                                        \
        } catch (E const&) {                                                                                          \
            quort_tt_thrown_ = true;                                                                                  \
        }                                                                                                             \
        ::quort::test_tools::tt_detail::check_pred(quort_tt_thrown_, S_TEXT " throws " E_TEXT, QUORT_TT_FILE_,   \
                                                   __LINE__,                                                         \
                                                   QUORT_TT_LEVEL_(TL));                                              \
    } while (false)

// An aborted critical check inside the statement keeps unwinding the test.
#define QUORT_TT_NO_THROW_(S, S_TEXT, TL)                                                                             \
    do {                                                                                                              \
        ::std::exception_ptr quort_tt_escaped_;                                                                       \
        try {                                                                                                         \
            S;                                                                                                        \
        } catch (::quort::execution_aborted const&) {                                                                 \
            throw;                                                                                                    \
        } catch (...) {                                                                                               \
            quort_tt_escaped_ = ::std::current_exception();                                                           \
        }                                                                                                             \
        ::quort::test_tools::tt_detail::check_no_throw(quort_tt_escaped_, S_TEXT " throws nothing", QUORT_TT_FILE_,   \
                                                       __LINE__, QUORT_TT_LEVEL_(TL));                                \
    } while (false)

#define QUORT_WARN(P) QUORT_TT_PRED_(P, #P, tl_warn)
#define QUORT_CHECK(P) QUORT_TT_PRED_(P, #P, tl_check)
#define QUORT_REQUIRE(P) QUORT_TT_PRED_(P, #P, tl_require)

#define QUORT_WARN_MESSAGE(P, M) QUORT_TT_MESSAGE_(P, M, tl_warn, ct_pred_msg)
#define QUORT_CHECK_MESSAGE(P, M) QUORT_TT_MESSAGE_(P, M, tl_check, ct_pred_msg)
#define QUORT_REQUIRE_MESSAGE(P, M) QUORT_TT_MESSAGE_(P, M, tl_require, ct_pred_msg)

#define QUORT_WARN_EQUAL(L, R) QUORT_TT_EQUAL_(L, R, #L, #R, tl_warn)
#define QUORT_CHECK_EQUAL(L, R) QUORT_TT_EQUAL_(L, R, #L, #R, tl_check)
#define QUORT_REQUIRE_EQUAL(L, R) QUORT_TT_EQUAL_(L, R, #L, #R, tl_require)

#define QUORT_WARN_CLOSE(L, R, T) QUORT_TT_CLOSE_(L, R, T, #L, #R, #T, tl_warn)
#define QUORT_CHECK_CLOSE(L, R, T) QUORT_TT_CLOSE_(L, R, T, #L, #R, #T, tl_check)
#define QUORT_REQUIRE_CLOSE(L, R, T) QUORT_TT_CLOSE_(L, R, T, #L, #R, #T, tl_require)

#define QUORT_WARN_SMALL(V, T) QUORT_TT_SMALL_(V, T, #V, #T, tl_warn)
#define QUORT_CHECK_SMALL(V, T) QUORT_TT_SMALL_(V, T, #V, #T, tl_check)
#define QUORT_REQUIRE_SMALL(V, T) QUORT_TT_SMALL_(V, T, #V, #T, tl_require)

#define QUORT_WARN_PREDICATE(F, ARGS) QUORT_TT_PREDICATE_(F, ARGS, #F, #ARGS, tl_warn)
#define QUORT_CHECK_PREDICATE(F, ARGS) QUORT_TT_PREDICATE_(F, ARGS, #F, #ARGS, tl_check)
#define QUORT_REQUIRE_PREDICATE(F, ARGS) QUORT_TT_PREDICATE_(F, ARGS, #F, #ARGS, tl_require)

#define QUORT_WARN_EQUAL_COLLECTIONS(B1, E1, B2, E2)                                                        \
    QUORT_TT_EQUAL_COLLECTIONS_(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_warn)
#define QUORT_CHECK_EQUAL_COLLECTIONS(B1, E1, B2, E2)                                                        \
    QUORT_TT_EQUAL_COLLECTIONS_(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_check)
#define QUORT_REQUIRE_EQUAL_COLLECTIONS(B1, E1, B2, E2)                                                        \
    QUORT_TT_EQUAL_COLLECTIONS_(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_require)

#define QUORT_WARN_BITWISE_EQUAL(L, R) QUORT_TT_BITWISE_EQUAL_(L, R, #L, #R, tl_warn)
#define QUORT_CHECK_BITWISE_EQUAL(L, R) QUORT_TT_BITWISE_EQUAL_(L, R, #L, #R, tl_check)
#define QUORT_REQUIRE_BITWISE_EQUAL(L, R) QUORT_TT_BITWISE_EQUAL_(L, R, #L, #R, tl_require)

#define QUORT_WARN_THROW(S, E) QUORT_TT_THROW_(S, E, #S, #E, tl_warn)
#define QUORT_CHECK_THROW(S, E) QUORT_TT_THROW_(S, E, #S, #E, tl_check)
#define QUORT_REQUIRE_THROW(S, E) QUORT_TT_THROW_(S, E, #S, #E, tl_require)

#define QUORT_WARN_NO_THROW(S) QUORT_TT_NO_THROW_(S, #S, tl_warn)
#define QUORT_CHECK_NO_THROW(S) QUORT_TT_NO_THROW_(S, #S, tl_check)
#define QUORT_REQUIRE_NO_THROW(S) QUORT_TT_NO_THROW_(S, #S, tl_require)

#define QUORT_CHECKPOINT(M) QUORT_TT_MESSAGE_(false, M, tl_warn, ct_checkpoint)
#define QUORT_MESSAGE(M) QUORT_TT_MESSAGE_(false, M, tl_warn, ct_message)
#define QUORT_ERROR(M) QUORT_TT_MESSAGE_(false, M, tl_check, ct_pred_msg)
#define QUORT_FAIL(M) QUORT_TT_MESSAGE_(false, M, tl_require, ct_pred_msg)

#define QUORT_IS_DEFINED(SYM)                                                                                     \
    ::quort::test_tools::tt_detail::is_defined_impl(#SYM, QUORT_TT_STRINGIZE_(::SYM))

#endif
