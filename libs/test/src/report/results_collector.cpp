#include <quort/test/results_collector.hpp>

#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include "running/check_context.hpp"
#include "foundation/first_use.hpp"
#include "running/library_check_file.hpp"
#include "running/fast_path.hpp"
#include "running/running_case.hpp"
#include "tree/stored_order.hpp"
#include "running/skip_record.hpp"
#include "foundation/singleton_instance.hpp"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace quort {
namespace unit_test {

bool test_results::passed() const
{
    return !skipped && test_cases_failed == 0 && assertions_failed <= expected_failures && !aborted;
}

int test_results::result_code() const
{
    if (passed())
        return exit_success;
    return assertions_failed > expected_failures || skipped ? exit_assertion_failure : exit_execution_failure;
}

void test_results::clear()
{
    assertions_passed = 0;
    assertions_failed = 0;
    expected_failures = 0;
    test_cases_passed = 0;
    test_cases_failed = 0;
    test_cases_skipped = 0;
    aborted = false;
    skipped = true;
}

void test_results::operator+=(test_results const& other)
{
    assertions_passed += other.assertions_passed;
    assertions_failed += other.assertions_failed;
    test_cases_passed += other.test_cases_passed;
    test_cases_failed += other.test_cases_failed;
    test_cases_skipped += other.test_cases_skipped;
}

namespace {

// The records of the current run.
struct collected_results {
    // References to records stay valid on insertion, rehashing included;
    // only test_start removes records.
    std::unordered_map<unit_id, test_results> m_records;
    // The record of the test case that counted last, so that each check
    // costs no look-up; reset with the map.
    unit_id m_counting_id = invalid_unit_id;
    test_results* m_counting = nullptr;
    // The unit the run started with, which counts the checks made outside
    // any test case (in a global fixture, say); invalid until it starts and
    // once the run has finished.
    unit_id m_run_root_id = invalid_unit_id;
    // Checks made outside any test case while no run unit has started (in
    // init_unit_test_suite, say), added to the record of the next run's
    // first unit when it starts.
    counter_type m_outside_passed = 0;
    counter_type m_outside_failed = 0;
    // While the body of this test case runs, its thread counts passes in
    // the record without a lock, so what other threads count for it waits
    // here until the case finishes. Before and after that, a check on
    // another thread counts straight in the record of the case then running
    // (or of the run), as the case's own thread does then only under the
    // report mutex too.
    unit_id m_elsewhere_case = invalid_unit_id;
    counter_type m_elsewhere_passed = 0;
    counter_type m_elsewhere_failed = 0;
};

// Every event reaches the collector under the report mutex, since checks on
// any thread count here; so do the records' readers.
using report_lock = std::lock_guard<std::recursive_mutex>;

first_use<collected_results> s_collected;

test_results& record_of(unit_id id) { return s_collected.get().m_records[id]; }

// Inlined into the count of every check.
[[gnu::always_inline]] inline test_results& counting_record(unit_id id)
{
    collected_results& collected = s_collected.get();
    if (collected.m_counting_id != id) {
        collected.m_counting = &collected.m_records[id];
        collected.m_counting_id = id;
    }
    return *collected.m_counting;
}

// On the running thread: adds what other threads counted for the running
// test case to its record.
void take_counts_from_elsewhere(test_results& tr)
{
    collected_results& collected = s_collected.get();
    tr.assertions_passed += collected.m_elsewhere_passed;
    tr.assertions_failed += collected.m_elsewhere_failed;
    collected.m_elsewhere_passed = 0;
    collected.m_elsewhere_failed = 0;
}

// Folds the direct children of a finished suite into the suite's record;
// a child suite has already folded its own children.
class suite_results_folder : public test_tree_visitor {
public:
    suite_results_folder(test_results& tr, test_unit const& ts) : m_results(tr), m_suite(ts) {}

    void visit(test_case const& tc) override
    {
        test_results const& r = record_of(tc.id);
        m_results += r;

        if (r.passed())
            ++m_results.test_cases_passed;
        else if (r.skipped)
            ++m_results.test_cases_skipped;
        else
            ++m_results.test_cases_failed;
    }

    bool test_suite_start(test_suite const& ts) override
    {
        if (m_suite.id == ts.id)
            return true;

        m_results += record_of(ts.id);
        return false;
    }

private:
    test_results& m_results;
    test_unit const& m_suite;
};

} // namespace

void results_collector_t::test_start(counter_type)
{
    collected_results& collected = s_collected.get();
    collected.m_records.clear();
    collected.m_counting_id = invalid_unit_id;
    collected.m_counting = nullptr;
    collected.m_run_root_id = invalid_unit_id;
    // A run inside a test case took the record the case counted in.
    ut_detail::fast_path_pass_counter(invalid_unit_id, nullptr);
}

// Checks made between runs count for the next one.
void results_collector_t::test_finish() { s_collected.get().m_run_root_id = invalid_unit_id; }

void results_collector_t::test_aborted() {}

void results_collector_t::test_unit_start(test_unit const& tu)
{
    // The unit's checks and its finish then find the record without a look-up.
    test_results& tr = counting_record(tu.id);
    tr.clear();
    tr.expected_failures = tu.expected_failures;
    tr.skipped = false;

    collected_results& collected = s_collected.get();
    if (collected.m_run_root_id == invalid_unit_id) {
        collected.m_run_root_id = tu.id;
        tr.assertions_passed = std::exchange(collected.m_outside_passed, 0);
        tr.assertions_failed = std::exchange(collected.m_outside_failed, 0);
    }
    if (tu.type == case_unit) {
        collected.m_elsewhere_case = tu.id;
        collected.m_elsewhere_passed = 0;
        collected.m_elsewhere_failed = 0;
        ut_detail::fast_path_pass_counter(tu.id, &tr.assertions_passed);
    }
}

void results_collector_t::test_unit_finish(test_unit const& tu, unsigned long)
{
    if (tu.type == suite_unit) {
        suite_results_folder fold(record_of(tu.id), tu);
        ut_detail::traverse_in_stored_order(tu, fold);
        return;
    }

    test_results& tr = counting_record(tu.id);
    take_counts_from_elsewhere(tr);
    s_collected.get().m_elsewhere_case = invalid_unit_id;
    // A case that skipped itself is skipped, unless it had failed before.
    if (ut_detail::run_time_skip(tu.id) && tr.passed()) {
        tr.skipped = true;
        return;
    }
    bool const enough_failures = tr.aborted || tr.assertions_failed >= tr.expected_failures;
    char const* const file = ut_detail::library_check_file(ut_detail::library_component::results_collector);
    std::uint32_t const line = __LINE__;
    // The usual outcome costs no description when the log drops it.
    if (enough_failures && test_tools::tt_detail::pass_quietly(file, line))
        return;
    wrap_stringstream description;
    // Kept word for word from earlier versions, grammar and all.
    description << "Test case has less failures then expected";
    test_tools::tt_detail::check_impl(test_tools::predicate_result(enough_failures), description, file, line,
                                      test_tools::tt_detail::tl_warn, test_tools::tt_detail::ct_pred_msg, 0);
}

void results_collector_t::test_unit_skipped(test_unit const& tu)
{
    if (tu.type != suite_unit)
        return;

    test_case_counter cases;
    ut_detail::traverse_in_stored_order(tu, cases);

    test_results& tr = record_of(tu.id);
    tr.clear();
    tr.test_cases_skipped = cases.count;
    tr.skipped = true;
}

void results_collector_t::test_unit_aborted(test_unit const& tu) { record_of(tu.id).aborted = true; }

void results_collector_t::assertion_result(bool passed)
{
    collected_results& collected = s_collected.get();
    if (collected.m_elsewhere_case != invalid_unit_id && ut_detail::off_running_thread()) {
        ++(passed ? collected.m_elsewhere_passed : collected.m_elsewhere_failed);
        return;
    }
    test_case const* const tc = ut_detail::running_test_case();
    unit_id const counted_id = tc ? tc->id : collected.m_run_root_id;
    if (counted_id == invalid_unit_id) {
        ++(passed ? collected.m_outside_passed : collected.m_outside_failed);
        return;
    }
    test_results& tr = counting_record(counted_id);
    ++(passed ? tr.assertions_passed : tr.assertions_failed);
}

void results_collector_t::exception_caught(execution_exception const&) {}

test_results const& results_collector_t::results(unit_id id) const
{
    report_lock const lock(ut_detail::report_mutex());
    test_results& tr = record_of(id);
    if (id == s_collected.get().m_elsewhere_case && !ut_detail::off_running_thread())
        take_counts_from_elsewhere(tr);
    return tr;
}

// Defined with the records it reads, so that the tree knows nothing of
// results.
bool test_unit::check_dependencies() const
{
    for (unit_id dep_id : m_dependency_ids)
        if (!results_collector.results(dep_id).passed())
            return false;
    return true;
}

template class singleton<results_collector_t>;

} // namespace unit_test
} // namespace quort
