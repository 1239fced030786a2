// What counts as failed for --fail_fast: a case that skips itself and one
// whose failure is expected fail nothing; the case after them fails, and the
// suite and the case after it never start. The master suite is named after
// the program: "fail_fast_counting".
#include <quort/test/unit_test.hpp>

namespace ut = quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see how the checks come out.
int volatile s_one = 1;

} // namespace

QUORT_AUTO_TEST_CASE(passes) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_CASE(skips_itself) { QUORT_SKIP("no device"); }
QUORT_AUTO_TEST_CASE(fails_as_expected, ut::expected_failures(1)) { QUORT_CHECK(s_one == 2); }
QUORT_AUTO_TEST_CASE(fails) { QUORT_CHECK_EQUAL(s_one, 2); }

QUORT_AUTO_TEST_SUITE(later)
QUORT_AUTO_TEST_CASE(first) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_CASE(second) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(last) { QUORT_CHECK(s_one == 1); }
