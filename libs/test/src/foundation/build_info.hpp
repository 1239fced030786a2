#ifndef QUORT_TEST_SRC_FOUNDATION_BUILD_INFO_HPP
#define QUORT_TEST_SRC_FOUNDATION_BUILD_INFO_HPP

#include <quort/test/basic_cstring.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Descriptions of the build of the library, fixed when it is compiled.
const_string build_platform();
const_string build_compiler();
const_string build_stl();
// The library's version as major.minor.patch.
const_string build_version();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
