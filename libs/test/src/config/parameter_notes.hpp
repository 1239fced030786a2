#ifndef QUORT_TEST_SRC_CONFIG_PARAMETER_NOTES_HPP
#define QUORT_TEST_SRC_CONFIG_PARAMETER_NOTES_HPP

#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// What the last runtime_config::init found besides the settings it gives.

// "--version" was given: print the version instead of running.
bool show_version();
// "--list_tests=json" was given: the listing is a JSON document.
bool list_tests_as_json();
// For each value it read as the parameter's default because the value is
// no word the parameter takes, in the order read:
//   "verbose" is not a value of --log_level (all, ...); using error
std::vector<std::string> const& parameter_warnings();
// A value the program cannot obey although init read on, a usage error's
// text; empty when there is none.
std::string const& parameter_usage_problem();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
