#ifndef QUORT_TEST_SRC_LOG_DIVERTED_LOG_HPP
#define QUORT_TEST_SRC_LOG_DIVERTED_LOG_HPP

#include "log/log_tap.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

// From then on, for the rest of the process, the sinks of the log are
// written no more, and each check's entry whole, each operation of the
// other entries, the contexts taken for them and each change of the
// threshold are handed to the tap once the log's state has taken them: the
// log goes on deciding what it would write, and the tap has what decides
// it, in order.
void divert_log(log_tap& tap);

// Writes what each sink's stream holds, so that a process forked now does
// not write it a second time.
void flush_log_sinks();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
