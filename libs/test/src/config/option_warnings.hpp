#ifndef QUORT_TEST_SRC_CONFIG_OPTION_WARNINGS_HPP
#define QUORT_TEST_SRC_CONFIG_OPTION_WARNINGS_HPP

#include <quort/test/basic_cstring.hpp>

#include <cstddef>
#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

// How many insertions, deletions and replacements of one character and
// swaps of two neighbouring ones turn one text into the other. Meant for
// option names: the time grows with the product of the lengths.
std::size_t edit_distance(const_string x, const_string y);

// The library option that an argument left in argv was probably meant to
// be: another framework's spelling of it, or, for an argument that starts
// with "--", the first option whose name is closest to the argument's
// (its text before any '='), two edits away at most. Empty when there is
// none, and for the library's own names.
const_string suggested_option(const_string argument);

// How an option that takes a value is written, "--junit=PATH"; empty for
// switches and for what is no option of the library.
const_string option_with_value(const_string option);

// Once runtime_config::init has read the parameters: writes a warning line
// to out for each value it read as the default and for each argument left
// in argv that looks like a mistyped option, then throws usage_error for a
// value it could not take or, failing that, the first option left without
// its value.
void check_parameters(int argc, char** argv, std::ostream& out);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
