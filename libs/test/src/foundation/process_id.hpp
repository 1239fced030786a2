#ifndef QUORT_TEST_SRC_FOUNDATION_PROCESS_ID_HPP
#define QUORT_TEST_SRC_FOUNDATION_PROCESS_ID_HPP

#include <sys/types.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The calling process's id without a system call: read once, and again in
// the child of every fork made through the C library. What runs once per
// test case asks here; getpid is a real system call on every call.
pid_t current_process_id();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
