#ifndef QUORT_TEST_SRC_FOUNDATION_CLOCK_HPP
#define QUORT_TEST_SRC_FOUNDATION_CLOCK_HPP

#include <cstdint>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Microseconds of a clock that only goes forward, for durations.
std::uint64_t monotonic_us();

// The local time now as YYYY-MM-DDTHH:MM:SS, without a zone; empty when the
// local time is not known.
std::string local_timestamp();

// The name of this host, or "localhost" when it has none to give.
std::string host_name();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
