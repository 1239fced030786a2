#ifndef QUORT_TEST_SRC_CONFIG_USAGE_ERROR_HPP
#define QUORT_TEST_SRC_CONFIG_USAGE_ERROR_HPP

#include <stdexcept>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A run-time parameter the program cannot obey: a filter that is malformed
// or selects no test case, sharding values out of range. main writes
// "Quort.Test usage error: " and the text to standard error and ends the
// program with exit code 200 before any test case runs.
class usage_error : public std::runtime_error {
public:
    explicit usage_error(std::string const& what) : std::runtime_error(what) {}
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
