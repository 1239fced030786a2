#ifndef QUORT_TEST_SRC_TREE_DETAIL_REGISTRATION_ORDER_HPP
#define QUORT_TEST_SRC_TREE_DETAIL_REGISTRATION_ORDER_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// True when the unit with id a was registered before the one with id b,
// whatever their kinds. Both must be registered.
bool registered_before(unit_id a, unit_id b);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
