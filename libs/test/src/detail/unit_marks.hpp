#ifndef QUORT_TEST_SRC_DETAIL_UNIT_MARKS_HPP
#define QUORT_TEST_SRC_DETAIL_UNIT_MARKS_HPP

#include <quort/test/fwd_decl.hpp>

#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The labels of a unit, in the order given, and whether it is disabled.
inline std::vector<std::string> const& labels_of(test_unit const&)
{
    static std::vector<std::string> const none;
    return none;
}

inline bool is_disabled(test_unit const&) { return false; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
