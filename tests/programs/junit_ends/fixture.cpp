// A global fixture that fails as the variable FIXTURE_FAULT says: "throws",
// "faults" (a memory access violation), "checks" (a failed check, and the
// run goes on) or "requires" (a failed critical check) in its constructor,
// or "checks_when_destroyed" in its destructor.
#include "../../support/deliberate_faults.hpp"

#include <quort/test/unit_test.hpp>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Volatile, so that the compiler cannot see how the checks come out.
int volatile s_one = 1;

bool fault_is(char const* name)
{
    char const* const fault = std::getenv("FIXTURE_FAULT");
    return fault && std::strcmp(fault, name) == 0;
}

struct faulty_fixture {
    faulty_fixture()
    {
        QUORT_MESSAGE("building the fixture");
        if (fault_is("throws"))
            throw std::runtime_error("no database");
        if (fault_is("faults"))
            quort_tests::write_through_null();
        if (fault_is("checks"))
            QUORT_CHECK_MESSAGE(s_one == 2, "the database is empty");
        if (fault_is("requires"))
            QUORT_REQUIRE(s_one == 2);
    }
    ~faulty_fixture()
    {
        if (fault_is("checks_when_destroyed"))
            QUORT_CHECK(s_one == 3);
    }
};

} // namespace

QUORT_GLOBAL_FIXTURE(faulty_fixture);

QUORT_AUTO_TEST_CASE(first) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_CASE(second) { QUORT_CHECK(s_one == 1); }

// Under AddressSanitizer the fault is left to the program's own handling, as
// it is without the sanitizer; other builds never call this.
extern "C" char const* __asan_default_options() { return "handle_segv=0"; }
