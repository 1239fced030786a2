#ifndef QUORT_TEST_SRC_LOG_STREAM_FLUSH_HPP
#define QUORT_TEST_SRC_LOG_STREAM_FLUSH_HPP

namespace quort {
namespace unit_test {
namespace ut_detail {

// Hands on what the streams of the log's sinks buffer, so that a process
// forked afterwards holds none of it and cannot write it a second time.
void flush_log_streams();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
