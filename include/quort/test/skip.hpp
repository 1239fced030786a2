#ifndef QUORT_TEST_SKIP_HPP
#define QUORT_TEST_SKIP_HPP

// QUORT_SKIP(message) ends the running test case at once, as skipped: the
// log writes "file(line): test case skipped: <message>" at the message
// level, the fixture is torn down, and the report and the JUnit file show
// the case as skipped. A check that failed before makes the case failed
// instead. Made on another thread than the test case's, or outside any test
// case, it is reported like a failed check and returns.
#include <quort/test/wrap_stringstream.hpp>

#include <cstdint>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

void skip_test_case(std::string const& message, char const* file, std::uint32_t line);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

// The message is streamed like a check's: QUORT_SKIP("needs " << n << " GPUs").
#define QUORT_SKIP(M)                                                                                                  \
    do {                                                                                                               \
        ::quort::wrap_stringstream quort_skip_message_;                                                                \
        quort_skip_message_ << M;                                                                                      \
        ::quort::unit_test::ut_detail::skip_test_case(quort_skip_message_.str(), __FILE__, __LINE__);                  \
    } while (false)

#endif
