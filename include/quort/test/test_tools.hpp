/*
 * Turns each check written in a test into a call of a function in quort::test_tools::tt_detail,
 * handing over the values, their source texts, the file, the line and a level. Control passes
 * through two layers: a public macro takes the texts and picks the level, then an inner QUORT_TT_
 * macro builds the call. The message and throw forms expand to a block with locals of its own,
 * because they have work to do before the reporting call: composing a text, or running a statement
 * and noting what came out of it. The other checks expand to a plain function call.
 */
#ifndef QUORT_TEST_TEST_TOOLS_HPP
#define QUORT_TEST_TEST_TOOLS_HPP

// The checks of test code: the QUORT_* check macros and what they need.
#include <quort/test/death_checks.hpp>
#include <quort/test/detail/check_engine.hpp>
#include <quort/test/detail/checks.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/predicate_result.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include <exception>
#include <string>

//____________________________________________________________________________
// The check macros. Each evaluates every argument once and is one statement.
// The public macros take the texts of their arguments themselves, so a macro
// used inside a check shows as written, not expanded.

#define QUORT_TT_STRINGIZE_I_(x) #x
// The extra step lets the argument expand before # is applied. With LIMIT defined as 5,
// QUORT_TT_STRINGIZE_(LIMIT) gives "5", while QUORT_TT_STRINGIZE_I_(LIMIT) gives "LIMIT".
#define QUORT_TT_STRINGIZE_(x) QUORT_TT_STRINGIZE_I_(x)
// TL must be the bare name of a member of tt_detail, not an expression, since it is written
// straight after the scope operator. The leading :: starts the lookup at the global namespace, so
// the macros also work inside a namespace that has a quort of its own.
#define QUORT_TT_LEVEL_(TL) ::quort::test_tools::tt_detail::TL

// P_TEXT has to come from the caller: by the time P arrives here its macros are already expanded,
// and #P would show the expansion. __FILE__ and __LINE__ give the place where the test wrote the
// check, however many macros lie between. The expansion ends without a semicolon, so the one after
// the check completes the statement.
#define QUORT_TT_PRED_(P, P_TEXT, TL)                                                                                  \
    ::quort::test_tools::tt_detail::check_pred((P), P_TEXT, __FILE__, __LINE__, QUORT_TT_LEVEL_(TL))

// The message is composed only when the entry is written (or recorded, for
// a checkpoint).
#define QUORT_TT_MESSAGE_(P, M, TL, CT)                                                                                \
    do {                                                                                                               \
        auto const& quort_tt_outcome_ = (P);                                                                           \
        bool const quort_tt_passed_ = ::quort::test_tools::tt_detail::truth_of(quort_tt_outcome_);                     \
        if (::quort::test_tools::tt_detail::CT == ::quort::test_tools::tt_detail::ct_pred_msg && quort_tt_passed_ &&   \
            ::quort::test_tools::tt_detail::pass_quietly(__FILE__, __LINE__))                                          \
            break;                                                                                                     \
        ::quort::wrap_stringstream quort_tt_descr_;                                                                    \
        if (::quort::test_tools::tt_detail::entry_written(quort_tt_passed_, QUORT_TT_LEVEL_(TL),                       \
                                                          ::quort::test_tools::tt_detail::CT))                         \
            quort_tt_descr_ << M;                                                                                      \
        ::quort::test_tools::tt_detail::check_impl(                                                                    \
            ::quort::test_tools::tt_detail::outcome_of(quort_tt_outcome_, quort_tt_passed_), quort_tt_descr_,          \
            __FILE__, __LINE__, QUORT_TT_LEVEL_(TL), ::quort::test_tools::tt_detail::CT, 0);                           \
    } while (false)

// REL becomes a template argument, so the relation is fixed at compile time, and both operands are
// passed instead of a finished bool, which leaves check_relation the values to work with. L and R
// are function arguments, so their order of evaluation is unspecified: operands must not depend on
// each other's side effects.
#define QUORT_TT_RELATION_(REL, L, R, L_TEXT, R_TEXT, TL)                                                              \
    ::quort::test_tools::tt_detail::check_relation<::quort::test_tools::tt_detail::REL>(                               \
        (L), (R), L_TEXT, R_TEXT, __FILE__, __LINE__, QUORT_TT_LEVEL_(TL))

// The three texts follow the order of the three values. They are all string literals, so the
// compiler would accept a swapped pair and the entry would label the wrong value.
#define QUORT_TT_CLOSE_(L, R, T, L_TEXT, R_TEXT, T_TEXT, TL)                                                           \
    ::quort::test_tools::tt_detail::check_close((L), (R), (T), L_TEXT, R_TEXT, T_TEXT, __FILE__, __LINE__,             \
                                                QUORT_TT_LEVEL_(TL))

// Takes one value and one tolerance, so there are two texts here where the close check has three.
#define QUORT_TT_SMALL_(V, T, V_TEXT, T_TEXT, TL)                                                                      \
    ::quort::test_tools::tt_detail::check_small((V), (T), V_TEXT, T_TEXT, __FILE__, __LINE__, QUORT_TT_LEVEL_(TL))

// The argument list's text as written keeps macros in it as they read; its
// expansion serves when a macro in it stands for several arguments.
#define QUORT_TT_PREDICATE_(F, ARGS, F_TEXT, ARGS_TEXT, TL)                                                            \
    ::quort::test_tools::tt_detail::check_pred_args(                                                                   \
        [&](auto&&... quort_tt_args_) -> decltype(auto) {                                                              \
            return F(static_cast<decltype(quort_tt_args_)&&>(quort_tt_args_)...);                                      \
        },                                                                                                             \
        ::quort::test_tools::tt_detail::forward_arguments ARGS, F_TEXT, ARGS_TEXT, QUORT_TT_STRINGIZE_(ARGS),          \
        __FILE__, __LINE__, QUORT_TT_LEVEL_(TL))

// The four arguments are evaluated separately, so B1 and E1 must come from the same container
// object, and so must B2 and E2. Writing make().begin() and make().end() with a function that
// returns by value would give iterators into two different containers.
#define QUORT_TT_EQUAL_COLLECTIONS_(B1, E1, B2, E2, B1_TEXT, E1_TEXT, B2_TEXT, E2_TEXT, TL)                            \
    ::quort::test_tools::tt_detail::check_equal_collections((B1), (E1), (B2), (E2), B1_TEXT, E1_TEXT, B2_TEXT,         \
                                                            E2_TEXT, __FILE__, __LINE__, QUORT_TT_LEVEL_(TL))

#define QUORT_TT_BITWISE_EQUAL_(L, R, L_TEXT, R_TEXT, TL)                                                              \
    ::quort::test_tools::tt_detail::check_bitwise_equal((L), (R), L_TEXT, R_TEXT, __FILE__, __LINE__,                  \
                                                        QUORT_TT_LEVEL_(TL))

// The throw checks run the statement; an aborted critical check or a skip
// inside it keeps unwinding the test, and what else it throws is kept for
// the check's entry. CATCH is the handler of the exception expected.
#define QUORT_TT_RUN_STATEMENT_(S, CATCH, OTHER)                                                                       \
    try {                                                                                                              \
        S;                                                                                                             \
    } catch (::quort::execution_aborted const&) {                                                                      \
        throw;                                                                                                         \
    } catch (::quort::execution_skipped const&) {                                                                      \
        throw;                                                                                                         \
    }                                                                                                                  \
    CATCH                                                                                                              \
    catch (...) { OTHER = ::std::current_exception(); }

// The two locals tell three outcomes apart. With E as std::runtime_error, a statement throwing
// that type or one derived from it gives true and a null pointer; one throwing std::logic_error
// gives false and a pointer to that exception; one that throws nothing gives false and null.
// S_TEXT and E_TEXT must be string literals, because they are joined with " throws " at compile
// time, as in "f() throws std::bad_alloc".
#define QUORT_TT_THROW_(S, E, S_TEXT, E_TEXT, TL)                                                                      \
    do {                                                                                                               \
        bool quort_tt_thrown_ = false;                                                                                 \
        ::std::exception_ptr quort_tt_other_;                                                                          \
        QUORT_TT_RUN_STATEMENT_(                                                                                       \
            S, catch (E const&) { quort_tt_thrown_ = true; }, quort_tt_other_)                                         \
        ::quort::test_tools::tt_detail::check_throw(quort_tt_thrown_, quort_tt_other_, S_TEXT " throws " E_TEXT,       \
                                                    __FILE__, __LINE__, QUORT_TT_LEVEL_(TL));                          \
    } while (false)

// The CATCH argument is left empty, so the final catch (...) takes whatever the two rethrowing
// handlers let by, and a pointer that is not null means something was thrown. An aborted or
// skipped test leaves the block before check_pred and so does not count as a throw. The cast is
// needed because std::exception_ptr does not convert to bool implicitly in a function argument.
#define QUORT_TT_ANY_THROW_(S, S_TEXT, TL)                                                                             \
    do {                                                                                                               \
        ::std::exception_ptr quort_tt_thrown_;                                                                         \
        QUORT_TT_RUN_STATEMENT_(S, , quort_tt_thrown_)                                                                 \
        ::quort::test_tools::tt_detail::check_pred(static_cast<bool>(quort_tt_thrown_), S_TEXT " throws an exception", \
                                                   __FILE__, __LINE__, QUORT_TT_LEVEL_(TL));                           \
    } while (false)

// E must have a what() whose result can be assigned to a std::string. The text is copied inside
// the handler, since the exception object may be gone once the handler ends. The flag is passed
// along with the text, so an exception with an empty what() differs from no exception at all. M is
// evaluated after the statement has run, even when nothing was caught.
#define QUORT_TT_THROW_WITH_(S, E, M, S_TEXT, E_TEXT, TL)                                                              \
    do {                                                                                                               \
        bool quort_tt_thrown_ = false;                                                                                 \
        ::std::string quort_tt_what_;                                                                                  \
        ::std::exception_ptr quort_tt_other_;                                                                          \
        QUORT_TT_RUN_STATEMENT_(                                                                                       \
            S,                                                                                                         \
            catch (E const& quort_tt_caught_) {                                                                        \
                quort_tt_thrown_ = true;                                                                               \
                quort_tt_what_ = quort_tt_caught_.what();                                                              \
            },                                                                                                         \
            quort_tt_other_)                                                                                           \
        ::quort::test_tools::tt_detail::check_throw_with(quort_tt_thrown_, quort_tt_what_, (M), quort_tt_other_,       \
                                                         S_TEXT " throws " E_TEXT, __FILE__, __LINE__,                 \
                                                         QUORT_TT_LEVEL_(TL));                                         \
    } while (false)

// Collects the exception as the any-throw check does, but hands over the pointer itself rather
// than a bool, so check_no_throw can still get at what escaped. Null means that nothing did.
#define QUORT_TT_NO_THROW_(S, S_TEXT, TL)                                                                              \
    do {                                                                                                               \
        ::std::exception_ptr quort_tt_escaped_;                                                                        \
        QUORT_TT_RUN_STATEMENT_(S, , quort_tt_escaped_)                                                                \
        ::quort::test_tools::tt_detail::check_no_throw(quort_tt_escaped_, S_TEXT " throws nothing", __FILE__,          \
                                                       __LINE__, QUORT_TT_LEVEL_(TL));                                 \
    } while (false)

// The level is all that differs between the three forms. With LIMIT defined as 5, QUORT_CHECK(n <
// LIMIT) passes the text "n < LIMIT". A condition with a comma outside parentheses, such as
// std::is_same<A, B>::value, counts as two macro arguments and needs parentheses of its own.
#define QUORT_WARN(P) QUORT_TT_PRED_(P, #P, tl_warn)
#define QUORT_CHECK(P) QUORT_TT_PRED_(P, #P, tl_check)
#define QUORT_REQUIRE(P) QUORT_TT_PRED_(P, #P, tl_require)

// M is placed bare after <<, so it may be a chain: "n = " << n works as written, while an operator
// that binds more loosely than <<, such as ?:, needs parentheses. M must have no side effects the
// test relies on, because it is not evaluated when a passing check leaves early or its entry is
// not written.
#define QUORT_WARN_MESSAGE(P, M) QUORT_TT_MESSAGE_(P, M, tl_warn, ct_pred_msg)
#define QUORT_CHECK_MESSAGE(P, M) QUORT_TT_MESSAGE_(P, M, tl_check, ct_pred_msg)
#define QUORT_REQUIRE_MESSAGE(P, M) QUORT_TT_MESSAGE_(P, M, tl_require, ct_pred_msg)

// L stays the left operand and R the right one, in the values as well as in the texts.
#define QUORT_WARN_EQUAL(L, R) QUORT_TT_RELATION_(equal_to, L, R, #L, #R, tl_warn)
#define QUORT_CHECK_EQUAL(L, R) QUORT_TT_RELATION_(equal_to, L, R, #L, #R, tl_check)
#define QUORT_REQUIRE_EQUAL(L, R) QUORT_TT_RELATION_(equal_to, L, R, #L, #R, tl_require)

#define QUORT_WARN_NE(L, R) QUORT_TT_RELATION_(not_equal_to, L, R, #L, #R, tl_warn)
#define QUORT_CHECK_NE(L, R) QUORT_TT_RELATION_(not_equal_to, L, R, #L, #R, tl_check)
#define QUORT_REQUIRE_NE(L, R) QUORT_TT_RELATION_(not_equal_to, L, R, #L, #R, tl_require)

// The order of the arguments matters here: QUORT_CHECK_LT(i, n) asks whether i is less than n.
// Equal operands tell it from the next group: 5 and 5 fail less but satisfy less_equal.
#define QUORT_WARN_LT(L, R) QUORT_TT_RELATION_(less, L, R, #L, #R, tl_warn)
#define QUORT_CHECK_LT(L, R) QUORT_TT_RELATION_(less, L, R, #L, #R, tl_check)
#define QUORT_REQUIRE_LT(L, R) QUORT_TT_RELATION_(less, L, R, #L, #R, tl_require)

#define QUORT_WARN_LE(L, R) QUORT_TT_RELATION_(less_equal, L, R, #L, #R, tl_warn)
#define QUORT_CHECK_LE(L, R) QUORT_TT_RELATION_(less_equal, L, R, #L, #R, tl_check)
#define QUORT_REQUIRE_LE(L, R) QUORT_TT_RELATION_(less_equal, L, R, #L, #R, tl_require)

#define QUORT_WARN_GT(L, R) QUORT_TT_RELATION_(greater, L, R, #L, #R, tl_warn)
#define QUORT_CHECK_GT(L, R) QUORT_TT_RELATION_(greater, L, R, #L, #R, tl_check)
#define QUORT_REQUIRE_GT(L, R) QUORT_TT_RELATION_(greater, L, R, #L, #R, tl_require)

#define QUORT_WARN_GE(L, R) QUORT_TT_RELATION_(greater_equal, L, R, #L, #R, tl_warn)
#define QUORT_CHECK_GE(L, R) QUORT_TT_RELATION_(greater_equal, L, R, #L, #R, tl_check)
#define QUORT_REQUIRE_GE(L, R) QUORT_TT_RELATION_(greater_equal, L, R, #L, #R, tl_require)

#define QUORT_WARN_CLOSE(L, R, T) QUORT_TT_CLOSE_(L, R, T, #L, #R, #T, tl_warn)
#define QUORT_CHECK_CLOSE(L, R, T) QUORT_TT_CLOSE_(L, R, T, #L, #R, #T, tl_check)
#define QUORT_REQUIRE_CLOSE(L, R, T) QUORT_TT_CLOSE_(L, R, T, #L, #R, #T, tl_require)

#define QUORT_WARN_SMALL(V, T) QUORT_TT_SMALL_(V, T, #V, #T, tl_warn)
#define QUORT_CHECK_SMALL(V, T) QUORT_TT_SMALL_(V, T, #V, #T, tl_check)
#define QUORT_REQUIRE_SMALL(V, T) QUORT_TT_SMALL_(V, T, #V, #T, tl_require)

// ARGS must be a list in its own parentheses, as in QUORT_CHECK_PREDICATE(f, (a, b)), because it
// is put right after forward_arguments to form the call. F is called by name inside a lambda that
// captures by reference, so it may be an overloaded function, a template or a local callable,
// without its address being taken.
#define QUORT_WARN_PREDICATE(F, ARGS) QUORT_TT_PREDICATE_(F, ARGS, #F, #ARGS, tl_warn)
#define QUORT_CHECK_PREDICATE(F, ARGS) QUORT_TT_PREDICATE_(F, ARGS, #F, #ARGS, tl_check)
#define QUORT_REQUIRE_PREDICATE(F, ARGS) QUORT_TT_PREDICATE_(F, ARGS, #F, #ARGS, tl_require)

// The first range comes first, as begin and end, followed by the second range in the same form.
#define QUORT_WARN_EQUAL_COLLECTIONS(B1, E1, B2, E2)                                                                   \
    QUORT_TT_EQUAL_COLLECTIONS_(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_warn)
#define QUORT_CHECK_EQUAL_COLLECTIONS(B1, E1, B2, E2)                                                                  \
    QUORT_TT_EQUAL_COLLECTIONS_(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_check)
#define QUORT_REQUIRE_EQUAL_COLLECTIONS(B1, E1, B2, E2)                                                                \
    QUORT_TT_EQUAL_COLLECTIONS_(B1, E1, B2, E2, #B1, #E1, #B2, #E2, tl_require)

#define QUORT_WARN_BITWISE_EQUAL(L, R) QUORT_TT_BITWISE_EQUAL_(L, R, #L, #R, tl_warn)
#define QUORT_CHECK_BITWISE_EQUAL(L, R) QUORT_TT_BITWISE_EQUAL_(L, R, #L, #R, tl_check)
#define QUORT_REQUIRE_BITWISE_EQUAL(L, R) QUORT_TT_BITWISE_EQUAL_(L, R, #L, #R, tl_require)

// S may be any statement that stands before a semicolon, and E is a type, not an object. A comma
// outside parentheses in either one would split the macro's arguments.
#define QUORT_WARN_THROW(S, E) QUORT_TT_THROW_(S, E, #S, #E, tl_warn)
#define QUORT_CHECK_THROW(S, E) QUORT_TT_THROW_(S, E, #S, #E, tl_check)
#define QUORT_REQUIRE_THROW(S, E) QUORT_TT_THROW_(S, E, #S, #E, tl_require)

#define QUORT_WARN_ANY_THROW(S) QUORT_TT_ANY_THROW_(S, #S, tl_warn)
#define QUORT_CHECK_ANY_THROW(S) QUORT_TT_ANY_THROW_(S, #S, tl_check)
#define QUORT_REQUIRE_ANY_THROW(S) QUORT_TT_ANY_THROW_(S, #S, tl_require)

#define QUORT_WARN_THROW_WITH(S, E, M) QUORT_TT_THROW_WITH_(S, E, M, #S, #E, tl_warn)
#define QUORT_CHECK_THROW_WITH(S, E, M) QUORT_TT_THROW_WITH_(S, E, M, #S, #E, tl_check)
#define QUORT_REQUIRE_THROW_WITH(S, E, M) QUORT_TT_THROW_WITH_(S, E, M, #S, #E, tl_require)

#define QUORT_WARN_NO_THROW(S) QUORT_TT_NO_THROW_(S, #S, tl_warn)
#define QUORT_CHECK_NO_THROW(S) QUORT_TT_NO_THROW_(S, #S, tl_check)
#define QUORT_REQUIRE_NO_THROW(S) QUORT_TT_NO_THROW_(S, #S, tl_require)

// The condition is fixed at false here and in the next three macros, so the early exit for passing
// checks is never taken, and only entry_written decides whether M is evaluated.
#define QUORT_CHECKPOINT(M) QUORT_TT_MESSAGE_(false, M, tl_warn, ct_checkpoint)
#define QUORT_MESSAGE(M) QUORT_TT_MESSAGE_(false, M, tl_warn, ct_message)
// Behaves as QUORT_CHECK_MESSAGE does with a condition that is false, so it reports a failure
// wherever control reaches it; QUORT_FAIL is the same at the require level.
#define QUORT_ERROR(M) QUORT_TT_MESSAGE_(false, M, tl_check, ct_pred_msg)
#define QUORT_FAIL(M) QUORT_TT_MESSAGE_(false, M, tl_require, ct_pred_msg)

// Passes the name as written and the text of its expansion. If FOO is no macro, the two are "FOO"
// and "::FOO"; if it is defined as 1, they are "FOO" and "::1", and a changed second text shows
// the definition. The :: in front keeps that text from being empty when the macro is defined as
// nothing. The name must be given directly, since passing it through another macro would expand it
// before #SYM sees it.
#define QUORT_IS_DEFINED(SYM) ::quort::test_tools::tt_detail::is_defined_impl(#SYM, QUORT_TT_STRINGIZE_(::SYM))

#endif
