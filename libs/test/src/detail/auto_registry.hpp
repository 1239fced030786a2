#ifndef QUORT_TEST_SRC_DETAIL_AUTO_REGISTRY_HPP
#define QUORT_TEST_SRC_DETAIL_AUTO_REGISTRY_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// True when a test case was registered at namespace scope and has not yet
// joined a master suite.
bool has_registered_test_case();

// Builds the units registered at namespace scope and adds them to the master
// suite, after what it holds; then gives every unit its suite's defaults and
// resolves the dependencies by path. Throws setup_error for a path that names
// no unit. The registered units join one master suite only.
void join_registered_units(test_suite& master);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
