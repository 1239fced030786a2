/*
 * Words the entry of a death check and, in doing so, decides whether it passed: death_failure
 * returns an empty string for the expected outcome, and the caller takes that as the pass. It
 * first rules out children that returned or ran too long, then holds the exit status or signal
 * against the expectation. Only a death that is as expected goes on to search_failure, where the
 * search of standard error can still fail the check.
 */
#include "checks/death_texts.hpp"

#include <quort/test/detail/value_printing.hpp>

#include "foundation/signal_name.hpp"

#include <cstddef>
#include <sstream>

namespace quort {
namespace test_tools {
namespace tt_detail {

namespace {

// Counted in bytes, so the cut may fall inside a multi-byte character.
constexpr std::size_t excerpt_bytes = 200;

} // namespace

std::string signal_text(int sig)
{
    if (char const* const name = unit_test::ut_detail::signal_name(sig))
        return name;
    return std::to_string(sig);
}

std::string death_description(char const* statement_text, death_expectation const& expected)
{
    std::string descr = statement_text;
    switch (expected.kind) {
        case dk_exit: descr += " exits with " + std::to_string(expected.number); break;
        case dk_signal: descr += " is ended by " + signal_text(expected.number); break;
        case dk_death: descr += " dies"; break;
    }
    return descr;
}

std::string standard_error_excerpt(std::string_view standard_error)
{
    std::ostringstream out;
    // substr stops at the end of the text, so a shorter or empty one is taken whole.
    print_text(out, standard_error.substr(0, excerpt_bytes));
    return out.str();
}

std::string regex_error_text(std::regex_constants::error_type code)
{
    namespace rc = std::regex_constants;
    struct named_error {
        rc::error_type code;
        char const* text;
    };
    // The standard leaves the values of these constants to the library, so they are looked up by
    // name and not used as indexes.
    static named_error const errors[] = {
        {rc::error_collate, "an invalid collating element name"},
        {rc::error_ctype, "an invalid character class name"},
        {rc::error_escape, "an invalid escape, or a backslash at its end"},
        {rc::error_backref, "a back reference to a group it does not have"},
        {rc::error_brack, "mismatched brackets"},
        {rc::error_paren, "mismatched parentheses"},
        {rc::error_brace, "mismatched braces"},
        {rc::error_badbrace, "an invalid count in braces"},
        {rc::error_range, "an invalid character range"},
        {rc::error_space, "not enough memory"},
        {rc::error_badrepeat, "a repeat with nothing before it to repeat"},
        {rc::error_complexity, "a match too complex to make"},
        {rc::error_stack, "not enough memory for the match"},
    };
    for (named_error const& error : errors)
        if (error.code == code)
            return error.text;
    // Reached for a code that a library adds to the standard ones.
    return "error code " + std::to_string(static_cast<int>(code));
}

std::string invalid_pattern_failure(std::string_view pattern, std::regex_constants::error_type code)
{
    // The pattern is put in as it stands; quotes inside it are not escaped.
    return "the pattern \"" + std::string(pattern) + "\" is not a valid regular expression: " + regex_error_text(code);
}

namespace {

std::string search_failure(search_outcome const& search, std::string_view pattern, std::string_view standard_error,
                           unsigned time_limit)
{
    std::string const quoted = "\"" + std::string(pattern) + "\"";
    std::string const not_searched = "its standard error could not be searched for " + quoted + ": ";
    switch (search.end) {
        // Empty means no failure, which death_failure passes on as the check's success.
        case search_outcome::matched: return std::string();
        case search_outcome::unmatched:
            return "its standard error did not match " + quoted + ": " + standard_error_excerpt(standard_error);
        case search_outcome::regex_failed:
            // The code crossed the process boundary as a plain int and gets its type back here.
            return not_searched + regex_error_text(static_cast<std::regex_constants::error_type>(search.number));
        case search_outcome::out_of_memory: return not_searched + "the search ran out of memory";
        case search_outcome::signalled: return not_searched + "the search was ended by " + signal_text(search.number);
        case search_outcome::exited: return not_searched + "the search exited with " + std::to_string(search.number);
        case search_outcome::timed_out:
            // A search cut off by the deadline of a paused alarm does not get here:
            // check_with_alarm_paused returns before it asks for the failure text.
            return not_searched + "the search ran longer than " + std::to_string(time_limit) + " s";
    }
    return std::string();
}

} // namespace

std::string death_failure(child_outcome const& outcome, death_expectation const& expected, search_outcome const& search,
                          unsigned time_limit)
{
    // These two ends fail every kind of expectation, and they leave outcome.number unset, so they
    // are dealt with before any number is compared.
    switch (outcome.end) {
        case child_outcome::returned: return "it returned";
        case child_outcome::timed_out: return "it ran longer than " + std::to_string(time_limit) + " s";
        case child_outcome::exited:
        case child_outcome::signalled: break;
    }
    bool const exited = outcome.end == child_outcome::exited;
    bool ended_as_expected = false;
    switch (expected.kind) {
        // The way of ending counts as well as the number: a child ended by signal 6 does not
        // satisfy an expected exit with 6.
        case dk_exit: ended_as_expected = exited && outcome.number == expected.number; break;
        case dk_signal: ended_as_expected = !exited && outcome.number == expected.number; break;
        case dk_death:
            // An exit with 0 is no death; an exit with 1 or any signal is. needs_search in the
            // caller applies the same rule and the two must change together: a search_outcome that
            // was never filled in reads as matched, so a death let through here without a search
            // would pass unexamined.
            ended_as_expected = !exited || outcome.number != 0;
            if (ended_as_expected)
                return search_failure(search, expected.pattern, outcome.standard_error, time_limit);
            break;
    }
    if (ended_as_expected)
        return std::string();
    // The child ended by itself or by a signal, but not as expected: the text names what happened,
    // while the expectation stands in death_description.
    if (exited)
        return "it exited with " + std::to_string(outcome.number);
    return "it was ended by " + signal_text(outcome.number);
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
