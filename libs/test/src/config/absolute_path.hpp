#ifndef QUORT_TEST_SRC_CONFIG_ABSOLUTE_PATH_HPP
#define QUORT_TEST_SRC_CONFIG_ABSOLUTE_PATH_HPP

#include <quort/test/basic_cstring.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The path as it reads from the directory the program started in: a
// relative one joined to the working directory, so that a test changing
// directory changes nothing of where results go. An absolute or empty path
// stays as it is, and so does every path when the working directory cannot
// be read.
std::string absolute_path(const_string path);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
