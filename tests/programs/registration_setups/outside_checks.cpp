// Checks made outside any test case, in init_unit_test_suite and in a global
// fixture, are logged and count for the run.
#include <quort/test/unit_test.hpp>

namespace {

// Volatile, so that the compiler cannot see which checks fail.
bool volatile s_false = false;

struct checking_fixture {
    checking_fixture()
    {
        QUORT_CHECK(!s_false);
        QUORT_CHECK_MESSAGE(s_false, "the fixture's check fails");
    }
    ~checking_fixture()
    {
        QUORT_CHECK(!s_false);
        QUORT_WARN(s_false);
    }
};

void passes() { QUORT_CHECK(true); }

} // namespace

QUORT_GLOBAL_FIXTURE(checking_fixture);

QUORT_AUTO_TEST_CASE(registered_passes) { QUORT_CHECK(true); }

quort::unit_test::test_suite* init_unit_test_suite(int, char*[])
{
    QUORT_CHECK(!s_false);
    QUORT_CHECK_EQUAL(1 + 1, 3);
    quort::unit_test::test_suite* master = QUORT_TEST_SUITE("Outside");
    master->add(QUORT_TEST_CASE(passes));
    return master;
}
