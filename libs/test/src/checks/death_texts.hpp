#ifndef QUORT_TEST_SRC_CHECKS_DEATH_TEXTS_HPP
#define QUORT_TEST_SRC_CHECKS_DEATH_TEXTS_HPP

#include <quort/test/death_checks.hpp>

#include "checks/child_run.hpp"

#include <string>
#include <string_view>

namespace quort {
namespace test_tools {
namespace tt_detail {

// What a death check's entry says it checks: "<statement> exits with 3",
// "<statement> is ended by SIGABRT" or "<statement> dies".
std::string death_description(char const* statement_text, death_expectation const& expected);

// Why the outcome is not the one expected, as the entry writes it after
// "failed: "; empty when it is. error_matched tells whether standard error
// matched the expected pattern; time_limit is the child's, in seconds.
std::string death_failure(child_outcome const& outcome, death_expectation const& expected, bool error_matched,
                          unsigned time_limit);

// The first 200 bytes of standard error, written as check entries write
// the text of a string.
std::string standard_error_excerpt(std::string_view standard_error);

// The signal's name, or its number when it has none.
std::string signal_text(int sig);

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
