#ifndef QUORT_TEST_SRC_SELECTION_LISTING_HPP
#define QUORT_TEST_SRC_SELECTION_LISTING_HPP

#include <quort/test/basic_cstring.hpp>

#include <iosfwd>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A name as it is written in a path or a pattern: a '\' before each '/',
// ',', '*', '?', '!', '@' and '\'.
std::string escaped_unit_name(const_string name);

// One line per test case of the run, in the run's order: the case's path,
// then, when it has any, a tab and its attributes separated by blanks:
// "disabled", "label:NAME" for each label in order, "timeout:N".
void list_test_cases(std::ostream& out);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
