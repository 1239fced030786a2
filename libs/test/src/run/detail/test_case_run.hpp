#ifndef QUORT_TEST_SRC_RUN_DETAIL_TEST_CASE_RUN_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_TEST_CASE_RUN_HPP

#include <quort/test/fwd_decl.hpp>

#include "running/running_case.hpp"

#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Makes a test case the current one, run by the calling thread, until the
// scope ends; a case run from inside another puts the outer one back.
class current_case_scope {
public:
    explicit current_case_scope(test_case const& tc);
    ~current_case_scope();
    current_case_scope(current_case_scope const&) = delete;
    current_case_scope& operator=(current_case_scope const&) = delete;

private:
    test_case const* m_previous_case;
    running_case m_previous_running;
};

// The run passes over a unit that is disabled, unless the filter names it,
// or one of whose dependencies did not pass; it tells the observers so.
bool skipped_by_run(test_unit const& tu);

// Runs a test case of the run: sends test_unit_start, runs the case under
// the unit test monitor, sends test_aborted when it failed critically, and
// test_unit_finish. True in that last case, after which the run stops.
// entered: the suites the run has entered around the case, outermost first,
// for a call of exit inside it to end the run in order; null in a process
// forked to run the case alone, which ends as it asks.
bool run_test_case(test_case const& tc, std::vector<test_suite const*> const* entered);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
