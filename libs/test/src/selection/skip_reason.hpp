#ifndef QUORT_TEST_SRC_SELECTION_SKIP_REASON_HPP
#define QUORT_TEST_SRC_SELECTION_SKIP_REASON_HPP

#include <quort/test/fwd_decl.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

class unit_paths;

// Why the run passes over a unit it skips instead of starting it: it is
// disabled, a dependency did not pass, or a precondition failed. Read when
// the run tells the observers of the skip.
std::string skip_reason(test_unit const& tu, unit_paths const& paths);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
