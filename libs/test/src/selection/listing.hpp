#ifndef QUORT_TEST_SRC_SELECTION_LISTING_HPP
#define QUORT_TEST_SRC_SELECTION_LISTING_HPP

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

// One line per test case of the run, in the run's order: the case's path,
// then, when it has any, a tab and its attributes separated by blanks:
// "disabled", "label:NAME" for each label in order, "timeout:N".
void list_test_cases(std::ostream& out);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
