/*
 * Phrases the texts of a death check's log entry from the expectation and the child's outcome.
 * death_failure also makes the decision: an empty result means the child ended as expected, and
 * any other text is the reason for the failure. Matching the pattern is left to the caller, which
 * passes in the result.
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
    // The cut comes before the escaping, so the written text can be longer than 200 bytes.
    print_text(out, standard_error.substr(0, excerpt_bytes));
    return out.str();
}

std::string death_failure(child_outcome const& outcome, death_expectation const& expected, bool error_matched,
                          unsigned time_limit)
{
    // Returning and running out of time fail every kind of expectation, so they are settled first.
    // Only exited and signalled are left below, which lets !exited stand for a signal.
    switch (outcome.end) {
        case child_outcome::returned: return "it returned";
        case child_outcome::timed_out: return "it ran longer than " + std::to_string(time_limit) + " s";
        case child_outcome::exited:
        case child_outcome::signalled: break;
    }
    bool const exited = outcome.end == child_outcome::exited;
    bool ended_as_expected = false;
    switch (expected.kind) {
        case dk_exit: ended_as_expected = exited && outcome.number == expected.number; break;
        case dk_signal: ended_as_expected = !exited && outcome.number == expected.number; break;
        case dk_death:
            // A signal or a nonzero status counts as death. A status of 0 falls through to "it
            // exited with 0", whether or not the pattern matched.
            ended_as_expected = !exited || outcome.number != 0;
            if (ended_as_expected && !error_matched)
                return "its standard error did not match \"" + std::string(expected.pattern) +
                       "\": " + standard_error_excerpt(outcome.standard_error);
            break;
    }
    if (ended_as_expected)
        return std::string();
    if (exited)
        return "it exited with " + std::to_string(outcome.number);
    return "it was ended by " + signal_text(outcome.number);
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
