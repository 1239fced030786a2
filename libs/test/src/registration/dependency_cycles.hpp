#ifndef QUORT_TEST_SRC_REGISTRATION_DEPENDENCY_CYCLES_HPP
#define QUORT_TEST_SRC_REGISTRATION_DEPENDENCY_CYCLES_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Throws setup_error when units of the tree wait for each other, so that
// none of them could ever run: "test units depend on each other in a
// cycle: a -> b -> a", each unit by its path and the first one again at the
// end. A unit waits for the units it depends on, and runs only inside the
// suites that hold it; a suite is done when all it holds is. So a unit that
// depends on itself, or on a suite that holds it, and a suite that depends
// on a unit it holds are cycles too.
void check_dependency_cycles(test_suite const& master);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
