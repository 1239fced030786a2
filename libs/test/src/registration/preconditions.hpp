#ifndef QUORT_TEST_SRC_REGISTRATION_PRECONDITIONS_HPP
#define QUORT_TEST_SRC_REGISTRATION_PRECONDITIONS_HPP

#include <quort/test/decorator.hpp>
#include <quort/test/fwd_decl.hpp>

#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The preconditions of the registered test cases, each case's with its
// suites' first. Registration sets them anew each time the units join the
// master suite.
void forget_preconditions();
void set_preconditions(unit_id case_id, std::vector<precondition_check> const& checks);

// Calls the case's preconditions in order, before it runs: false at the
// first that fails, whose message (or "precondition failed") is then kept as
// the reason of the skip (running/skip_record.hpp).
bool preconditions_hold(test_unit const& tu);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
