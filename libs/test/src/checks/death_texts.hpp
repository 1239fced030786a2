#ifndef QUORT_TEST_SRC_CHECKS_DEATH_TEXTS_HPP
#define QUORT_TEST_SRC_CHECKS_DEATH_TEXTS_HPP

#include <quort/test/death_checks.hpp>

#include "checks/child_run.hpp"

#include <regex>
#include <string>
#include <string_view>

namespace quort {
namespace test_tools {
namespace tt_detail {

// What a death check's entry says it checks: "<statement> exits with 3",
// "<statement> is ended by SIGABRT" or "<statement> dies".
std::string death_description(char const* statement_text, death_expectation const& expected);

// Why the outcome is not the one expected, as the entry writes it after
// "failed: "; empty when it is. search is how the search of standard error
// for the expected pattern came out, read only for a death that needed
// it; time_limit is the child's, and the search's, in seconds.
std::string death_failure(child_outcome const& outcome, death_expectation const& expected, search_outcome const& search,
                          unsigned time_limit);

// The failure of a check whose pattern std::regex does not take, after
// "failed: ".
std::string invalid_pattern_failure(std::string_view pattern, std::regex_constants::error_type code);

// What is wrong, as std::regex_error's code tells it: "mismatched
// parentheses".
std::string regex_error_text(std::regex_constants::error_type code);

// The first 200 bytes of standard error, written as check entries write
// the text of a string.
std::string standard_error_excerpt(std::string_view standard_error);

// The signal's name, or its number when it has none.
std::string signal_text(int sig);

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
