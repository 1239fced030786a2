// Every way a test case ends skipped, beside cases that do not: a skip in
// the body and in a fixture, a skip after a failed check (the case failed),
// a failed dependency, preconditions on a case and on a suite, a disabled
// case, and a skip in a suite. The master suite is named after the program:
// "ctest_skips".
#include <quort/test/unit_test.hpp>

namespace ut = quort::unit_test;

namespace {

struct absent_device {
    absent_device() { QUORT_SKIP("no device"); }
};

} // namespace

QUORT_AUTO_TEST_CASE(passes) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_CASE(skips_itself) { QUORT_SKIP("not here"); }

QUORT_AUTO_TEST_CASE(fails_then_skips)
{
    QUORT_CHECK(1 + 1 == 3);
    QUORT_SKIP("too late");
}

QUORT_FIXTURE_TEST_CASE(skips_in_its_fixture, absent_device) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_CASE(after_skipped, ut::depends_on("skips_itself")) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_CASE(switched_off, ut::precondition([] { return false; })) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_CASE(disabled_case, ut::disabled()) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_SUITE(cluster, ut::precondition([] { return false; }))

QUORT_AUTO_TEST_CASE(joins) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(in_out)

QUORT_AUTO_TEST_CASE(skips_too) { QUORT_SKIP("elsewhere"); }

QUORT_AUTO_TEST_SUITE_END()
