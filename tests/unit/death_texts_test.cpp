#include "checks/death_texts.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

using namespace quort::test_tools::tt_detail;

namespace {

struct excerpt_row {
    std::string standard_error;
    std::string excerpt;
};

} // namespace

// The first 200 bytes, escaped as check entries escape strings: the cut
// comes before the escaping, so an escape is never split and never counts
// for more than its byte.
TEST(death_texts, standard_error_excerpt)
{
    std::string const a200(200, 'a');
    excerpt_row const rows[] = {
        {"", ""},
        {"bad state: 42\n", "bad state: 42\n"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[1mred\t\r\n\x7f", "\\x1b[1mred\t\r\n\\x7f"},
        {a200 + "b", a200},
        {std::string(199, 'a') + "\x01" + "bc", std::string(199, 'a') + "\\x01"},
        {a200 + "\x01", a200},
    };
    for (excerpt_row const& row : rows)
        EXPECT_EQ(standard_error_excerpt(row.standard_error), row.excerpt) << row.standard_error;
}

// A signal without a name shows its number, in the check's description
// and in its failure.
TEST(death_texts, unnamed_signal)
{
    int const unnamed = SIGRTMIN + 1;
    std::string const number = std::to_string(unnamed);
    death_expectation const expected{dk_signal, unnamed, {}};
    EXPECT_EQ(death_description("f()", expected), "f() is ended by " + number);

    child_outcome ended;
    ended.end = child_outcome::signalled;
    ended.number = unnamed;
    EXPECT_EQ(death_failure(ended, death_expectation{dk_exit, 0, {}}, search_outcome(), 60),
              "it was ended by " + number);
    EXPECT_EQ(death_failure(ended, expected, search_outcome(), 60), "");
}

// A death that needed the search fails with how the search came out; one
// that needed none, or a death that did not happen, never reads it.
TEST(death_texts, search_outcomes)
{
    child_outcome died;
    died.end = child_outcome::signalled;
    died.number = SIGABRT;
    died.standard_error = "bad state\n";
    death_expectation const expected{dk_death, 0, "a*c"};
    std::string const not_searched = "its standard error could not be searched for \"a*c\": ";
    struct search_row {
        search_outcome::end_kind end;
        int number;
        std::string failure;
    };
    search_row const rows[] = {
        {search_outcome::matched, 0, ""},
        {search_outcome::unmatched, 0, "its standard error did not match \"a*c\": bad state\n"},
        {search_outcome::regex_failed, static_cast<int>(std::regex_constants::error_complexity),
         not_searched + "a match too complex to make"},
        {search_outcome::out_of_memory, 0, not_searched + "the search ran out of memory"},
        {search_outcome::signalled, SIGSEGV, not_searched + "the search was ended by SIGSEGV"},
        {search_outcome::exited, 1, not_searched + "the search exited with 1"},
        {search_outcome::timed_out, 0, not_searched + "the search ran longer than 60 s"},
    };
    for (search_row const& row : rows) {
        search_outcome search;
        search.end = row.end;
        search.number = row.number;
        EXPECT_EQ(death_failure(died, expected, search, 60), row.failure) << row.failure;
        EXPECT_EQ(death_failure(died, death_expectation{dk_signal, SIGABRT, {}}, search, 60), "");
    }
    child_outcome exited_zero;
    exited_zero.end = child_outcome::exited;
    search_outcome unmatched;
    unmatched.end = search_outcome::unmatched;
    EXPECT_EQ(death_failure(exited_zero, expected, unmatched, 60), "it exited with 0");
}

// Every code std::regex_error has reads as words of its own.
TEST(death_texts, invalid_pattern)
{
    EXPECT_EQ(invalid_pattern_failure("a)", std::regex_constants::error_paren),
              "the pattern \"a)\" is not a valid regular expression: mismatched parentheses");
    namespace rc = std::regex_constants;
    rc::error_type const codes[] = {rc::error_collate, rc::error_ctype, rc::error_escape,    rc::error_backref,
                                    rc::error_brack,   rc::error_paren, rc::error_brace,     rc::error_badbrace,
                                    rc::error_range,   rc::error_space, rc::error_badrepeat, rc::error_complexity,
                                    rc::error_stack};
    for (rc::error_type const code : codes)
        EXPECT_EQ(regex_error_text(code).find("error code"), std::string::npos) << static_cast<int>(code);
}
