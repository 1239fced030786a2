#ifndef QUORT_TEST_SRC_TREE_DETAIL_UNIT_ID_LAYOUT_HPP
#define QUORT_TEST_SRC_TREE_DETAIL_UNIT_ID_LAYOUT_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// How the registry hands out ids: each kind in sequence from its first id up
// to, not including, its end. Every test case id has a bit of case_id_mask
// set and no suite id has one, so an id alone tells the kind of its unit.
constexpr unit_id first_suite_id = 1;
constexpr unit_id suite_id_end = 0xFF00;
constexpr unit_id first_case_id = 0x10000;
constexpr unit_id case_id_end = 0xFFFFFFFE;
constexpr unit_id case_id_mask = 0xFFFF0000;

constexpr bool is_case_id(unit_id id) { return (id & case_id_mask) != 0; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
