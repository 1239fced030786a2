#ifndef QUORT_TEST_SRC_RUN_DETAIL_CASE_FORK_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_CASE_FORK_HPP

#include <sys/types.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A descriptor that becomes readable when the process ends; -1 where the
// system has none.
int exit_fd_of(pid_t pid);

// What the program's process keeps open for the processes running cases:
// their pipes, their channels for more cases and the descriptors of their
// ends. keep_descriptor adds one, close_kept closes one and sets it to -1,
// and close_kept_in_child, in a process forked to run cases, closes them
// all, so that none holds those of the others (signal-safe).
void keep_descriptor(int fd);
void close_kept(int& fd);
void close_kept_in_child();

// In a process forked to run cases, right after the fork: it ends when
// parent does, even by SIGKILL (on Linux). A parent that ended before the
// request was made is no longer the parent. Signal-safe.
void end_with_parent(pid_t parent);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
