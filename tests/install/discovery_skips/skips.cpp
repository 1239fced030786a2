// Cases that end skipped in each way a case can (by QUORT_SKIP, by its
// precondition, by a dependency that failed), beside one that passes and
// one that fails.
#include <quort/test/unit_test.hpp>

namespace ut = quort::unit_test;

namespace {

bool never() { return false; }

void skips() { QUORT_SKIP("on purpose"); }

} // namespace

QUORT_AUTO_TEST_CASE(passes) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_CASE(fails) { QUORT_CHECK_EQUAL(1 + 1, 3); }

QUORT_AUTO_TEST_CASE(skips_itself) { QUORT_SKIP("not on this machine"); }

QUORT_AUTO_TEST_CASE(held_back, ut::precondition(never)) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_CASE(after_failure, ut::depends_on("fails")) { QUORT_CHECK(true); }

// A name of the characters a regular expression gives a meaning to; the
// registered cases join its suite.
ut::test_suite* init_unit_test_suite(int, char*[])
{
    ut::test_suite* master = new ut::test_suite("Skips");
    master->add(new ut::test_case("skips (a+b) [$x] ^.|", ut::callback0<ut::ut_detail::unused>(&skips)));
    return master;
}
