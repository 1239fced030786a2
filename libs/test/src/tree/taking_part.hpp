#ifndef QUORT_TEST_SRC_TREE_TAKING_PART_HPP
#define QUORT_TEST_SRC_TREE_TAKING_PART_HPP

#include <quort/test/fwd_decl.hpp>

#include <unordered_set>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The units that take part in the run, as the selection decided them; every
// walk of the tree passes over the others.
void set_units_taking_part(std::unordered_set<unit_id> units);
// Every unit does until set.
bool takes_part_in_run(unit_id id);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
