#ifndef QUORT_TEST_SRC_REGISTRATION_AUTO_REGISTRY_HPP
#define QUORT_TEST_SRC_REGISTRATION_AUTO_REGISTRY_HPP

#include <quort/test/fwd_decl.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// True when a test case was registered at namespace scope.
bool has_registered_test_case();

// The name of the master suite that a program which builds none of its own
// gets: the last component of the program's path.
std::string default_master_suite_name(int argc, char* argv[]);

// Builds the units registered at namespace scope, each with its suite's
// defaults where it sets none, and adds them to the master suite, after what
// it holds; then resolves their dependencies by path, each to the first
// registered of the units with that path. Throws setup_error for a path that
// names no unit. Each call builds the units anew.
void join_registered_units(test_suite& master);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
