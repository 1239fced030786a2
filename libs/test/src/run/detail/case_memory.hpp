#ifndef QUORT_TEST_SRC_RUN_DETAIL_CASE_MEMORY_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_CASE_MEMORY_HPP

#include "run/detail/case_child.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

// In the process forked to run a test case, before the case: what it counts
// and how it ends before it is done go into shared, where the program's
// process reads them (case_end_note), and not from the processes it forks.
void share_with_program(case_shared_memory& shared);

// Before each case the process runs: nothing counted or noted yet, and the
// processor time it has taken so far.
void start_case_in_shared_memory(case_shared_memory& shared);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
