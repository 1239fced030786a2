#ifndef QUORT_TEST_SRC_LOG_LOG_SINKS_HPP
#define QUORT_TEST_SRC_LOG_LOG_SINKS_HPP

#include <quort/test/levels_and_formats.hpp>
#include <quort/test/unit_test_log_formatter.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The log hands every event to a list of sinks, each a formatter writing to
// a stream, with a threshold of its own: its own stream and formatter come
// first, then the sinks added here, in the order added. A sink receives the
// entries and exception reports at or above its threshold, whatever the
// others' thresholds, the unit events when its threshold lets them
// through (a TAP formatter's at any threshold), and the opening and close
// of the run. The log does not own an
// added sink; it must be removed before it is destroyed.
void add_log_sink(unit_test_log_formatter& formatter, std::ostream& stream, log_level threshold);
void remove_log_sink(unit_test_log_formatter const& formatter);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
