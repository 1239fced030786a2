#ifndef QUORT_TEST_SRC_RUN_DETAIL_CASE_CHILD_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_CASE_CHILD_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// In the process forked to run the test case: runs it as the run in the
// program's process would, with every event of its observers and of its
// log sent down fd instead, and ends the process.
[[noreturn]] void run_case_in_child(test_case const& tc, int fd);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
