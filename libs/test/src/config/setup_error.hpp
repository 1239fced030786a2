#ifndef QUORT_TEST_SRC_CONFIG_SETUP_ERROR_HPP
#define QUORT_TEST_SRC_CONFIG_SETUP_ERROR_HPP

#include <stdexcept>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A mistake in how the test program sets its tests up, found before a test
// case runs or while the global fixtures are built or destroyed: main writes
// "Quort.Test setup error: " and the text to standard error and ends the
// program with exit code 200.
class setup_error : public std::runtime_error {
public:
    explicit setup_error(std::string const& what) : std::runtime_error(what) {}
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
