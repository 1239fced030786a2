#ifndef QUORT_TEST_SRC_LOG_LOG_RECORDER_HPP
#define QUORT_TEST_SRC_LOG_LOG_RECORDER_HPP

#include <quort/test/unit_test_log_formatter.hpp>
#include <quort/test/levels_and_formats.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Besides its own formatter, the log drives a recorder: a formatter with a
// stream and a threshold of its own that receives the entries and the
// exception reports, and no other event. It sees them whatever the log's
// threshold, so its record does not depend on what the log shows. A null
// recorder detaches it; the log does not own it.
void set_log_recorder(unit_test_log_formatter* recorder, std::ostream* stream, log_level threshold);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
