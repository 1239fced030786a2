#ifndef QUORT_TEST_SRC_RUNNING_CHECK_CONTEXT_HPP
#define QUORT_TEST_SRC_RUNNING_CHECK_CONTEXT_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The test case now running, on whichever thread asks, or null: checks are
// then made outside any test case, in a global fixture, in
// init_unit_test_suite or between cases, and count for the whole run.
test_case const* running_test_case();
// Makes tc the running test case, under the report mutex, and returns the
// one before.
test_case const* exchange_running_test_case(test_case const* tc);

// Names code that runs outside any test case while the scope lasts: a
// global fixture while it is built or destroyed.
class outside_case_scope {
public:
    explicit outside_case_scope(const_string name);
    ~outside_case_scope();

    outside_case_scope(outside_case_scope const&) = delete;
    outside_case_scope& operator=(outside_case_scope const&) = delete;

private:
    const_string m_outer_name;
};

// What the log names as the place of a check or a failure: the running test
// case; outside one, the innermost outside_case_scope, else the master suite
// once there is one, else "init_unit_test_suite", which builds it.
const_string check_context_name();
// The master suite is made.
void name_checks_after_master_suite(test_suite const& master);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
