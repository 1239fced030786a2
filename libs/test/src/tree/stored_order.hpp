#ifndef QUORT_TEST_SRC_TREE_STORED_ORDER_HPP
#define QUORT_TEST_SRC_TREE_STORED_ORDER_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {

class test_tree_visitor;

namespace ut_detail {

// traverse_test_tree in the stored order whatever the random setting, for
// the walks made during a run that only count or add up: they draw no
// numbers from the generator, so the order of the run is the order its own
// walk draws, which a listing and a shard's share can take before the run.
void traverse_in_stored_order(test_unit const& tu, test_tree_visitor& visitor);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
