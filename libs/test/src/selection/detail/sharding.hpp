#ifndef QUORT_TEST_SRC_SELECTION_DETAIL_SHARDING_HPP
#define QUORT_TEST_SRC_SELECTION_DETAIL_SHARDING_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The share of the test cases this program takes under the distributed
// runners' protocol: of the cases in the run's order, case k belongs to
// shard k mod total.
struct shard {
    counter_type index;
    // 0 when the environment asks for no sharding.
    counter_type total;
};

// From TEST_TOTAL_SHARDS and TEST_SHARD_INDEX. Throws usage_error when one
// is given without the other, is no decimal number, the total is 0 or the
// index is not below the total.
shard requested_shard();

// Creates the file TEST_SHARD_STATUS_FILE names, when it is set, to tell the
// runner that the program understood the sharding protocol; a file already
// there is left as it is. Throws usage_error when it cannot be created.
void touch_shard_status_file();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
