#ifndef QUORT_TEST_TEST_OBSERVER_HPP
#define QUORT_TEST_TEST_OBSERVER_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort {
namespace unit_test {

// The one listener interface of a run. The framework sends every event to
// every registered observer, in registration order, on the calling thread.
class test_observer {
public:
    virtual void test_start(counter_type test_cases_amount) = 0;
    virtual void test_finish() = 0;
    virtual void test_aborted() = 0;

    virtual void test_unit_start(test_unit const&) = 0;
    // elapsed: the processor time a test case took, in microseconds, not
    // the time on the clock; 0 for a suite.
    virtual void test_unit_finish(test_unit const&, unsigned long elapsed) = 0;
    virtual void test_unit_skipped(test_unit const&) = 0;
    virtual void test_unit_aborted(test_unit const&) = 0;

    virtual void assertion_result(bool passed) = 0;
    virtual void exception_caught(execution_exception const&) = 0;

    virtual ~test_observer() = default;
};

} // namespace unit_test
} // namespace quort

#endif
