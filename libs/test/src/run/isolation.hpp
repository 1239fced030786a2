#ifndef QUORT_TEST_SRC_RUN_ISOLATION_HPP
#define QUORT_TEST_SRC_RUN_ISOLATION_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A process forked from one that runs other threads holds only the calling
// thread, and whatever the others held locked stays locked: throws
// usage_error unless the program runs one thread.
void check_fork_is_safe();

// The walk of an isolated run from the unit with this id: each test case
// runs in a process forked for it right before it, up to
// runtime_config::jobs() at once, and the observers and the log have the
// events of every unit in the run's order, as in a walk in this process.
// A case that fails critically, or whose process ends before it is done,
// is that case's failure alone: the run goes on. SIGTERM, SIGINT or SIGHUP
// end the run as they end one in this process, and no case's process is
// left running.
void run_isolated(unit_id id);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
