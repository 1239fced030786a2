#ifndef QUORT_TEST_SRC_LOG_FATAL_ENTRY_HPP
#define QUORT_TEST_SRC_LOG_FATAL_ENTRY_HPP

#include <quort/test/basic_cstring.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// In a signal handler that ends the run: writes the fatal error entry of
// the running test case (or of whatever the log names as the place of a
// failure) with this text, as the log's own formatter writes an exception,
// straight to the log's descriptor, followed by the crash stack kept for
// the log, if any; an XML log is then closed, so that it stays one
// document. Writes nothing when the log's own stream is neither standard
// output nor standard error, its formatter is not one of the library's,
// its level drops fatal errors, or the log has the case's exception entry
// already. Signal-safe.
void write_fatal_entry_after_signal(const_string text);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
