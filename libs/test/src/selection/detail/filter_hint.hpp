#ifndef QUORT_TEST_SRC_SELECTION_DETAIL_FILTER_HINT_HPP
#define QUORT_TEST_SRC_SELECTION_DETAIL_FILTER_HINT_HPP

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

class test_filter;
class unit_index;

// For a filter that selects nothing: the paths of the test cases, in the
// index's order and three at most, named as a plain name of the filter is
// but deeper in the tree, as "; did you mean "stats/x"?" or
// "; did you mean "a/x", "b/x" or "c/x"?". Empty when there are none.
std::string filter_hint(test_filter const& filter, unit_index const& index);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
