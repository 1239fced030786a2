#include "run/fail_fast.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Learns of each case's outcome as it is written: under --jobs a case's
// finish reaches the observers once the cases before it are written, so
// the cases that started meanwhile finish and are reported.
class failed_case_watch final : public test_observer {
public:
    void test_start(counter_type) override { m_failed = false; }
    void test_finish() override {}
    void test_aborted() override {}
    void test_unit_start(test_unit const&) override {}
    void test_unit_finish(test_unit const& tu, unsigned long) override
    {
        if (tu.type != case_unit)
            return;
        test_results const& results = results_collector.results(tu.id);
        m_failed = m_failed || (!results.passed() && !results.skipped);
    }
    void test_unit_skipped(test_unit const&) override {}
    void test_unit_aborted(test_unit const&) override {}
    void assertion_result(bool) override {}
    void exception_caught(execution_exception const&) override {}

    bool failed() const { return m_failed; }

private:
    bool m_failed = false;
};

// Null until watch_for_failed_cases.
failed_case_watch* s_watch = nullptr;

} // namespace

void watch_for_failed_cases()
{
    static failed_case_watch watch;
    s_watch = &watch;
    framework::register_observer(watch);
}

bool cases_may_start() { return !runtime_config::fail_fast() || !s_watch || !s_watch->failed(); }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
