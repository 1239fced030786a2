#include "running/check_context.hpp"

#include <quort/test/unit_test_suite.hpp>

#include "running/running_case.hpp"

#include <atomic>
#include <mutex>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

using report_lock = std::lock_guard<std::recursive_mutex>;

// The running test case, held directly so that the checks in it need no
// look-up by id; null outside test cases. Changed under the report mutex,
// together with the running thread, so that a check on another thread
// finds both of one case; atomic for the readers that take no lock.
std::atomic<test_case const*> s_current_case{nullptr};
// The innermost outside_case_scope's name; empty outside any. Changed and
// read under the report mutex.
const_string s_outside_case_name;
test_suite const* s_master_suite = nullptr;

} // namespace

test_case const* running_test_case() { return s_current_case.load(std::memory_order_acquire); }

test_case const* exchange_running_test_case(test_case const* tc)
{
    return s_current_case.exchange(tc, std::memory_order_acq_rel);
}

outside_case_scope::outside_case_scope(const_string name)
{
    report_lock const lock(report_mutex());
    m_outer_name = std::exchange(s_outside_case_name, name);
}

outside_case_scope::~outside_case_scope()
{
    report_lock const lock(report_mutex());
    s_outside_case_name = m_outer_name;
}

void name_checks_after_master_suite(test_suite const& master) { s_master_suite = &master; }

const_string check_context_name()
{
    if (test_case const* const tc = running_test_case())
        return tc->name;
    if (!s_outside_case_name.is_empty())
        return s_outside_case_name;
    if (s_master_suite)
        return s_master_suite->name;
    return "init_unit_test_suite";
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
