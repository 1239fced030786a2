#ifndef QUORT_TEST_SRC_RUN_FAIL_FAST_HPP
#define QUORT_TEST_SRC_RUN_FAIL_FAST_HPP

namespace quort {
namespace unit_test {
namespace ut_detail {

// Under --fail_fast=yes the run starts no test case once one of it has
// failed: a case that skipped itself, or whose failures were all expected,
// has not. Registers the observer that learns of the cases' outcomes, after
// the results collector it reads them from; framework::init calls it.
void watch_for_failed_cases();

// Whether a test case may start now: true unless --fail_fast=yes and a case
// of the run has failed. The walks ask it right before each case starts;
// a case that may not is skipped.
bool cases_may_start();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
