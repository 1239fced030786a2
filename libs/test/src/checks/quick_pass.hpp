#ifndef QUORT_TEST_SRC_CHECKS_QUICK_PASS_HPP
#define QUORT_TEST_SRC_CHECKS_QUICK_PASS_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// What each component tells the inline count of passed checks.

// The observers: every one registered is the results collector, registered
// once, the log or the progress monitor, whose assertion events do nothing
// but the collector's count.
bool only_library_observers();

// The log: an entry is open, which the next check must finish.
bool log_entry_open();

// The results collector: the passed-assertion counter of the current test
// case's record.
counter_type* current_pass_counter();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
