/*
 * Keeps running totals in one static record, so that a signal handler can write the results report
 * from counts already made, without walking the test tree. The run first resets the totals, then
 * announces the start and the finish of each case. While a case runs, the totals hold a pointer to
 * its record in the collector; at its finish the pointer is cleared and the record's counts are
 * added. The handler adds the running record's counts to the totals, works out the failed and
 * skipped cases, and writes to the standard error descriptor.
 */
#include "report/signal_safe_report.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "foundation/byte_sink.hpp"
#include "running/running_case.hpp"
#include "text/xml_text.hpp"
#include "tree/registry.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>

#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Counts of the cases finished so far, and the record of the one running,
// whose counts the handler reads as they stand.
struct run_so_far {
    // Empty until a run of the master suite's tree starts: nothing to report.
    const_string master_name;
    std::uint64_t cases = 0;
    std::uint64_t passed = 0;
    std::uint64_t failed = 0;
    // Those that skipped themselves.
    std::uint64_t skipped = 0;
    std::uint64_t assertions_passed = 0;
    std::uint64_t assertions_failed = 0;
    // Atomic since a signal can arrive at any moment: the handler finds either null, between
    // cases, or a whole pointer.
    std::atomic<test_results const*> running{nullptr};
};

run_so_far s_run;

// A value of zero writes no line, and the plural follows the value, not the total: 1 of 5 gives "1
// test case out of 5 failed", 3 of 5 gives "3 test cases out of 5 passed".
void stat_line(byte_sink& out, std::uint64_t value, std::uint64_t total, char const* name, char const* result)
{
    if (value == 0)
        return;
    out.put("  ");
    out.put_number(value);
    out.put(' ');
    out.put(name);
    if (value != 1)
        out.put('s');
    out.put(" out of ");
    out.put_number(total);
    out.put(' ');
    out.put(result);
    out.put('\n');
}

void number_attribute(byte_sink& out, char const* name, std::uint64_t value)
{
    out.put(' ');
    out.put(name);
    out.put("=\"");
    out.put_number(value);
    out.put('"');
}

} // namespace

void signal_safe_report_run_started(counter_type cases)
{
    s_run.master_name = master_suite_id() == invalid_unit_id ? const_string() : framework::master_test_suite().name;
    s_run.cases = cases;
    s_run.passed = s_run.failed = s_run.skipped = 0;
    s_run.assertions_passed = s_run.assertions_failed = 0;
    s_run.running.store(nullptr);
}

// The look-up takes the report mutex here, outside the handler, which then only loads the pointer.
// The address holds for the whole case because the collector's map keeps its records in place when
// others are inserted.
void signal_safe_report_case_started(test_case const& tc) { s_run.running.store(&results_collector.results(tc.id)); }

void signal_safe_report_case_finished(test_case const& tc)
{
    // Cleared before the counts are added below, so a signal in between misses this case's checks
    // rather than counting them twice.
    s_run.running.store(nullptr);
    // Threads the case left behind may still count in its record.
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    test_results const& r = results_collector.results(tc.id);
    // Skipped is tested first because passed() is false for a skipped record too, which would
    // otherwise count as failed.
    ++(r.skipped ? s_run.skipped : r.passed() ? s_run.passed : s_run.failed);
    s_run.assertions_passed += r.assertions_passed;
    s_run.assertions_failed += r.assertions_failed;
}

// The running case counts as failed, with the checks it made so far; those
// never reached count as skipped, as in the JUnit file.
void write_report_after_signal()
{
    // None given is the confirmation.
    report_level const level =
        runtime_config::report_level() == rl_invalid ? rl_confirm : runtime_config::report_level();
    if (level == rl_no)
        return;
    std::uint64_t passed_checks = s_run.assertions_passed;
    std::uint64_t failed_checks = s_run.assertions_failed;
    if (test_results const* const running = s_run.running.load()) {
        passed_checks += running->assertions_passed;
        failed_checks += running->assertions_failed;
    }
    std::uint64_t const failed = s_run.failed + 1;
    std::uint64_t const done = s_run.passed + failed + s_run.skipped;
    // With 10 cases, 4 passed, 1 failed and 1 skipped so far, failed becomes 2 and done 7, so the
    // 3 never reached make skipped 4. The comparison keeps the unsigned subtraction from wrapping
    // when the signal comes after the last case and done exceeds the count.
    std::uint64_t const skipped = s_run.skipped + (s_run.cases > done ? s_run.cases - done : 0);
    std::uint64_t const cases = s_run.passed + failed + skipped;
    const_string const name = s_run.master_name;

    fd_sink out(STDERR_FILENO);
    if (runtime_config::report_format() == of_xml) {
        out.put("<TestResult><TestSuite name=\"");
        write_xml_text(out, name, xml_escaping::raw_whitespace);
        out.put("\" result=\"failed\"");
        number_attribute(out, "assertions_passed", passed_checks);
        number_attribute(out, "assertions_failed", failed_checks);
        number_attribute(out, "expected_failures", 0);
        number_attribute(out, "test_cases_passed", s_run.passed);
        number_attribute(out, "test_cases_failed", failed);
        number_attribute(out, "test_cases_skipped", skipped);
        out.put("></TestSuite></TestResult>");
    } else if (level == rl_confirm) {
        out.put("\n*** ");
        // The signal itself may be the only failure, with no failed check to count.
        if (failed_checks == 0) {
            out.put("errors detected in test suite \"");
            out.put(name);
            out.put("\"; see standard output for details\n");
        } else {
            out.put_number(failed_checks);
            out.put(failed_checks == 1 ? " failure" : " failures");
            out.put(" detected in test suite \"");
            out.put(name);
            out.put("\"\n");
        }
    } else {
        out.put("\nTest suite \"");
        out.put(name);
        out.put("\" failed with:\n");
        stat_line(out, passed_checks, passed_checks + failed_checks, "assertion", "passed");
        stat_line(out, failed_checks, passed_checks + failed_checks, "assertion", "failed");
        stat_line(out, s_run.passed, cases, "test case", "passed");
        stat_line(out, failed, cases, "test case", "failed");
        stat_line(out, skipped, cases, "test case", "skipped");
        out.put('\n');
    }
    out.flush();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
