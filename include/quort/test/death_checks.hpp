#ifndef QUORT_TEST_DEATH_CHECKS_HPP
#define QUORT_TEST_DEATH_CHECKS_HPP

// The death checks: the statement runs in a child process forked at the
// check, and the check passes when it ends that process as expected.
#include <quort/test/detail/check_engine.hpp>

#include <cstdint>
#include <string_view>

namespace quort {
namespace test_tools {
namespace tt_detail {

enum death_kind {
    // By the exit status given.
    dk_exit,
    // By the signal given.
    dk_signal,
    // By a non-zero exit status or any signal, with standard error matching
    // the regular expression given.
    dk_death
};

struct death_expectation {
    death_kind kind;
    // The exit status or the signal's number.
    int number;
    // An ECMAScript regular expression, searched for in standard error.
    std::string_view pattern;
};

// Runs statement(context) in a child process forked here, and reports the
// check as check_impl does. The regular expression is compiled first: one
// that is not valid fails the check, and no process is made.
void check_death(void (*statement)(void*), void* context, death_expectation const& expected, char const* statement_text,
                 char const* file, std::uint32_t line, tool_level tl);

template <typename F>
void run_death_statement(void* statement)
{
    (*static_cast<F*>(statement))();
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#define QUORT_TT_DEATH_(S, KIND, NUMBER, PATTERN, S_TEXT, TL)                                                          \
    do {                                                                                                               \
        auto quort_tt_statement_ = [&]() -> void { S; };                                                               \
        ::quort::test_tools::tt_detail::check_death(                                                                   \
            &::quort::test_tools::tt_detail::run_death_statement<decltype(quort_tt_statement_)>, &quort_tt_statement_, \
            ::quort::test_tools::tt_detail::death_expectation{::quort::test_tools::tt_detail::KIND, NUMBER, PATTERN},  \
            S_TEXT, __FILE__, __LINE__, ::quort::test_tools::tt_detail::TL);                                           \
    } while (false)

// The public macros take the statement's text themselves, so that a macro
// in it shows as written.
#define QUORT_TT_EXIT_(S, C, S_TEXT, TL)                                                                               \
    QUORT_TT_DEATH_(S, dk_exit, static_cast<int>(C), ::std::string_view(), S_TEXT, TL)
#define QUORT_TT_SIGNAL_(S, SIG, S_TEXT, TL)                                                                           \
    QUORT_TT_DEATH_(S, dk_signal, static_cast<int>(SIG), ::std::string_view(), S_TEXT, TL)
#define QUORT_TT_DIES_(S, R, S_TEXT, TL) QUORT_TT_DEATH_(S, dk_death, 0, ::std::string_view(R), S_TEXT, TL)

#define QUORT_WARN_EXIT(S, C) QUORT_TT_EXIT_(S, C, #S, tl_warn)
#define QUORT_CHECK_EXIT(S, C) QUORT_TT_EXIT_(S, C, #S, tl_check)
#define QUORT_REQUIRE_EXIT(S, C) QUORT_TT_EXIT_(S, C, #S, tl_require)

#define QUORT_WARN_SIGNAL(S, SIG) QUORT_TT_SIGNAL_(S, SIG, #S, tl_warn)
#define QUORT_CHECK_SIGNAL(S, SIG) QUORT_TT_SIGNAL_(S, SIG, #S, tl_check)
#define QUORT_REQUIRE_SIGNAL(S, SIG) QUORT_TT_SIGNAL_(S, SIG, #S, tl_require)

#define QUORT_WARN_DEATH(S, R) QUORT_TT_DIES_(S, R, #S, tl_warn)
#define QUORT_CHECK_DEATH(S, R) QUORT_TT_DIES_(S, R, #S, tl_check)
#define QUORT_REQUIRE_DEATH(S, R) QUORT_TT_DIES_(S, R, #S, tl_require)

#endif
