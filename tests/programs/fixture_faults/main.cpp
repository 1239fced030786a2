// Test cases on fixtures that fail in every place a fixture can: in the
// constructor, in the destructor, and in the body between them, by a failed
// check, an exception, a signal, a time-out and at last a fatal signal. The
// fixtures tell when they are built and destroyed, so that the output shows
// the fixture destroyed however the body ended.
#include "../../support/deliberate_faults.hpp"

#include <quort/test/unit_test.hpp>

#include <iostream>
#include <stdexcept>

namespace ut = quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see which checks fail.
bool volatile s_false = false;

struct traced {
    traced() { std::cout << "fixture built" << std::endl; }
    ~traced() { std::cout << "fixture destroyed" << std::endl; }
};

struct throws_when_built {
    throws_when_built() { throw std::runtime_error("no table to open"); }
};

struct raises_a_signal_when_built {
    raises_a_signal_when_built() { quort_tests::divide_by_zero(); }
};

struct checks_when_destroyed {
    ~checks_when_destroyed()
    {
        QUORT_CHECK_EQUAL(open_handles, 0);
        std::cout << "checking fixture destroyed" << std::endl;
    }

    int open_handles = 1;
};

struct throws_when_destroyed {
    ~throws_when_destroyed() noexcept(false) { throw std::runtime_error("cannot close the table"); }
};

} // namespace

QUORT_FIXTURE_TEST_CASE(constructor_throws, throws_when_built) { QUORT_ERROR("the body runs"); }

QUORT_FIXTURE_TEST_CASE(constructor_raises_a_signal, raises_a_signal_when_built) { QUORT_ERROR("the body runs"); }

QUORT_FIXTURE_TEST_CASE(destructor_fails_a_check, checks_when_destroyed) { QUORT_CHECK(open_handles == 1); }

QUORT_FIXTURE_TEST_CASE(destructor_throws, throws_when_destroyed) { QUORT_CHECK(true); }

QUORT_FIXTURE_TEST_CASE(body_fails_a_check, traced) { QUORT_CHECK(s_false); }

QUORT_FIXTURE_TEST_CASE(body_fails_a_critical_check, traced)
{
    QUORT_REQUIRE(s_false);
    QUORT_ERROR("the body goes on");
}

QUORT_FIXTURE_TEST_CASE(body_throws, traced) { throw std::logic_error("lost the thread"); }

QUORT_FIXTURE_TEST_CASE(body_raises_a_signal, traced) { quort_tests::divide_by_zero(); }

QUORT_FIXTURE_TEST_CASE(body_runs_out_of_time, traced, ut::timeout(1)) { quort_tests::spin_forever(); }

QUORT_FIXTURE_TEST_CASE(body_passes, traced) { QUORT_CHECK(true); }

QUORT_FIXTURE_TEST_CASE(body_violates_memory_access, traced) { quort_tests::write_through_null(); }

QUORT_AUTO_TEST_CASE(after_the_fatal_signal) { QUORT_ERROR("runs after a fatal signal"); }
