#ifndef QUORT_TEST_SRC_REPORT_SIGNAL_SAFE_REPORT_HPP
#define QUORT_TEST_SRC_REPORT_SIGNAL_SAFE_REPORT_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The results report as a signal that ends the run can still write it. The
// run tells it, outside any handler, how many test cases it holds and each
// case it starts and finishes; the handler then writes to standard error,
// at the level and in the format the parameters ask for, the master suite's
// results: the running case failed, the cases never reached skipped. The
// short and the detailed report show the master suite's block alone.
// Nothing before a run of the master suite's tree has started.
void signal_safe_report_run_started(counter_type cases);
void signal_safe_report_case_started(test_case const& tc);
void signal_safe_report_case_finished(test_case const& tc);
// Signal-safe.
void write_report_after_signal();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
