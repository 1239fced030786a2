// A run for the TAP log: cases that pass, fail and throw; cases skipped at
// run time, by a precondition, by being disabled and by a dependency; a suite
// skipped whole; names with '#'; entries at each level; a case that calls
// exit, one whose signal stops the run and one that ends the program from
// another thread, which run only when the filter names them. The master
// suite is "TAP stream".
#include <quort/test/unit_test.hpp>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace ut = quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see which checks fail.
int volatile s_two = 2;

void hash_in_name() { QUORT_CHECK(s_two == 2); }

void hash_fails() { QUORT_CHECK_MESSAGE(s_two == 3, "a # in a message"); }

} // namespace

QUORT_AUTO_TEST_CASE(passes)
{
    QUORT_CHECK(s_two == 2);
    QUORT_MESSAGE("a message\non two lines");
}

QUORT_AUTO_TEST_CASE(fails)
{
    QUORT_INFO("with a context");
    QUORT_WARN(s_two == 3);
    QUORT_CHECK(s_two + 1 == 3);
    QUORT_CHECK(s_two + 1 == 2);
}

QUORT_AUTO_TEST_CASE(exits, ut::disabled()) { std::exit(3); }

QUORT_AUTO_TEST_CASE(throws) { throw std::runtime_error("out of range"); }

QUORT_AUTO_TEST_CASE(crashes, ut::disabled()) { std::raise(SIGSEGV); }

QUORT_AUTO_TEST_SUITE(skips)

QUORT_AUTO_TEST_CASE(at_run_time) { QUORT_SKIP("no GPU here"); }

QUORT_AUTO_TEST_CASE(by_precondition, ut::precondition([] {
                         quort::test_tools::predicate_result result(false);
                         result.message() << "needs 4 GPUs";
                         return result;
                     }))
{}

QUORT_AUTO_TEST_CASE(off, ut::disabled()) {}

QUORT_AUTO_TEST_CASE(after_failure, ut::depends_on("fails")) {}

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(cluster, ut::depends_on("throws"))

QUORT_AUTO_TEST_CASE(joins) {}

QUORT_AUTO_TEST_CASE(leaves) {}

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(crashes_elsewhere, ut::disabled())
{
    std::thread worker([] { std::raise(SIGSEGV); });
    worker.join();
}

ut::test_suite* init_unit_test_suite(int, char*[])
{
    ut::test_suite* master = QUORT_TEST_SUITE("TAP stream");
    ut::test_suite* odd = QUORT_TEST_SUITE("#3 suite");
    odd->add(ut::ut_detail::make_test_case(ut::callback0<ut::ut_detail::unused>(&hash_in_name), "issue #36"));
    odd->add(ut::ut_detail::make_test_case(ut::callback0<ut::ut_detail::unused>(&hash_fails), "##"));
    master->add(odd);
    return master;
}
