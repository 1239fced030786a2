#ifndef QUORT_TEST_RESULTS_COLLECTOR_HPP
#define QUORT_TEST_RESULTS_COLLECTOR_HPP

#include <quort/test/detail/static_objects.hpp>
#include <quort/test/detail/singleton.hpp>
#include <quort/test/exit_codes.hpp>
#include <quort/test/fwd_decl.hpp>
#include <quort/test/test_observer.hpp>

namespace quort {
namespace unit_test {

// The counters and flags of one test unit. A record nobody touched reads as
// a skipped unit.
class test_results {
public:
    test_results()
        : assertions_passed(0),
          assertions_failed(0),
          expected_failures(0),
          test_cases_passed(0),
          test_cases_failed(0),
          test_cases_skipped(0),
          aborted(false),
          skipped(false)
    {
        clear();
    }

    bool passed() const;
    // One of the exit codes.
    int result_code() const;
    void clear();
    // Sums five counters; expected_failures, aborted and skipped are kept.
    void operator+=(test_results const& other);

    counter_type assertions_passed;
    counter_type assertions_failed;
    counter_type expected_failures;
    counter_type test_cases_passed;
    counter_type test_cases_failed;
    counter_type test_cases_skipped;
    bool aborted;
    bool skipped;
};

class results_collector_t : public test_observer, public singleton<results_collector_t> {
public:
    void test_start(counter_type test_cases_amount) override;
    void test_finish() override;
    void test_aborted() override;

    void test_unit_start(test_unit const&) override;
    void test_unit_finish(test_unit const&, unsigned long elapsed) override;
    void test_unit_skipped(test_unit const&) override;
    void test_unit_aborted(test_unit const&) override;

    void assertion_result(bool passed) override;
    void exception_caught(execution_exception const&) override;

    // The record of the unit; an unknown id gets a fresh (skipped) record.
    test_results const& results(unit_id id) const;

private:
    friend class singleton<results_collector_t>;
    results_collector_t() = default;
};

// Instantiated in the library.
extern template class singleton<results_collector_t>;

namespace {
QUORT_STATIC_OBJECTS_BEGIN_
[[maybe_unused]] results_collector_t& results_collector = results_collector_t::instance();
QUORT_STATIC_OBJECTS_END_
} // namespace

} // namespace unit_test
} // namespace quort

#endif
