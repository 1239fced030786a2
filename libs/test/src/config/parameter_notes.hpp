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
// The filter came from Bazel's TESTBRIDGE_TEST_ONLY, which Bazel hands to
// every test program of a build: selecting nothing there is no mistake.
bool filter_from_bazel();
// "--ctest_skips=yes": once the run is over, a line for each test case that
// ended skipped, for CTest to show it skipped.
bool ctest_skips();

// Leaves "-h" and "-?" in argv for the program's test_main instead of
// taking them for the help; called before main by the test-main adapter.
void leave_short_help_to_test_main();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
