#ifndef QUORT_TEST_SRC_LOG_DETAIL_FATAL_ENTRY_HPP
#define QUORT_TEST_SRC_LOG_DETAIL_FATAL_ENTRY_HPP

#include "log/detail/log_state.hpp"

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// What the signal-safe entry needs of the log, told by the log as it goes:
// where its own sink writes and in which form, taken when the run opens the
// log (which also decides where crash stacks go); each unit the run enters
// and leaves, and whether the own sink wrote it; and whether the own sink
// wrote the exception entry of the running case.
void fatal_entry_log_opened(log_state const& state);
void fatal_entry_unit_opened(test_unit const& tu, bool written);
void fatal_entry_unit_closed(bool written);
void fatal_entry_exception_logged();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
