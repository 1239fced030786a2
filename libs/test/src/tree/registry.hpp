#ifndef QUORT_TEST_SRC_TREE_REGISTRY_HPP
#define QUORT_TEST_SRC_TREE_REGISTRY_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The id of the master suite: invalid_unit_id until initialisation has built
// the tree.
unit_id master_suite_id();
void set_master_suite_id(unit_id id);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
