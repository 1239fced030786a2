#ifndef QUORT_TEST_SRC_SELECTION_SELECTION_HPP
#define QUORT_TEST_SRC_SELECTION_SELECTION_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Decides which units of the master suite's tree take part in the run, from
// the filter and the sharding parameters: the cases selected, the cases they
// depend on, and the suites that hold them. Without either parameter every
// unit does. Throws usage_error for a filter that is malformed or selects no
// test case, and for bad sharding values.
void select_units_to_run();

// A disabled unit runs all the same when the filter names it by its exact
// path, or names so a disabled suite that holds it.
bool runs_though_disabled(test_unit const& tu);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
