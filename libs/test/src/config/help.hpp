#ifndef QUORT_TEST_SRC_CONFIG_HELP_HPP
#define QUORT_TEST_SRC_CONFIG_HELP_HPP

#include <quort/test/basic_cstring.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The library's version and the program's name, then every parameter of the
// parameter table with its option, environment variable, values and
// default, and the exit codes, for the program at that path.
void print_help(std::ostream& out, const_string program_path);
// "Quort.Test 1.2.3" and a newline.
void print_version(std::ostream& out);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
