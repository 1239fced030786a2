#ifndef QUORT_TEST_SRC_SELECTION_RUN_ORDER_HPP
#define QUORT_TEST_SRC_SELECTION_RUN_ORDER_HPP

namespace quort {
namespace unit_test {
namespace ut_detail {

// Seeds the C generator as a run does before its walk, without logging the
// seed: a setting of 1 takes the seed from the clock, 0 seeds nothing.
// Walks that must see the run's order (a listing, the share of a shard) call
// it first.
void seed_like_a_run(unsigned int random_setting);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
