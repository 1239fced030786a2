// Sections: the body runs once per leaf section, from the top, with a fresh
// fixture, in the order written; each failure shows its section's path; a
// failed critical check, an exception or a time-out ends one run only; the
// case's counts and expected failures sum its runs. The master suite is
// named after the program: "sections".
#include <quort/test/unit_test.hpp>

#include "../../support/deliberate_faults.hpp"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace ut = quort::unit_test;
namespace data = quort::unit_test::data;

namespace {

int s_fixtures_built = 0;

struct counted_fixture {
    counted_fixture() { ++s_fixtures_built; }
    int value = 0;
};

} // namespace

QUORT_FIXTURE_TEST_SUITE(fresh, counted_fixture)

QUORT_AUTO_TEST_CASE(runs_in_order)
{
    QUORT_MESSAGE("run with fixture " << s_fixtures_built << ", value " << value);
    ++value;
    QUORT_SECTION("a")
    {
        ++value;
        QUORT_MESSAGE("in a, value " << value);
        QUORT_SECTION("a1") { QUORT_MESSAGE("in a / a1"); }
        QUORT_SECTION("a2") { QUORT_MESSAGE("in a / a2"); }
    }
    QUORT_SECTION("b") { QUORT_MESSAGE("in b, value " << value); }
    QUORT_MESSAGE("end of the run");
}

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(nested_leaves)
{
    QUORT_INFO("table t");
    QUORT_CHECK(true);
    QUORT_SECTION("outer")
    {
        QUORT_SECTION("inner " << 1)
        {
            QUORT_INFO("row 3");
            QUORT_CHECK_EQUAL(1, 2);
        }
        QUORT_SECTION("inner " << 2)
        {
            QUORT_SECTION("deepest") { QUORT_WARN(false); }
        }
    }
    QUORT_CHECK(true);
}

QUORT_AUTO_TEST_CASE(critical_in_one_section)
{
    QUORT_SECTION("first")
    {
        QUORT_REQUIRE(false);
        QUORT_ERROR("never written");
    }
    QUORT_SECTION("second") { QUORT_CHECK_EQUAL(2, 3); }
    QUORT_SECTION("third") { QUORT_MESSAGE("third runs"); }
}

QUORT_AUTO_TEST_CASE(throwing_section)
{
    QUORT_SECTION("parse")
    {
        QUORT_SECTION("overflow") { throw std::out_of_range("too big"); }
        QUORT_SECTION("empty") { QUORT_MESSAGE("empty runs"); }
    }
    QUORT_SECTION("after") { QUORT_MESSAGE("after runs"); }
}

// Each run has the whole limit: the first two take more than it together.
QUORT_AUTO_TEST_CASE(time_limit_per_run, ut::timeout(1))
{
    QUORT_SECTION("slow") { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }
    QUORT_SECTION("hangs") { quort_tests::spin_forever(); }
    QUORT_SECTION("quick") { QUORT_MESSAGE("quick runs"); }
}

QUORT_AUTO_TEST_CASE(failures_summed, ut::expected_failures(2))
{
    QUORT_CHECK(true);
    QUORT_SECTION("one") { QUORT_CHECK_EQUAL(1, 0); }
    QUORT_SECTION("two") { QUORT_CHECK_EQUAL(2, 0); }
}

QUORT_AUTO_TEST_CASE(more_failures_than_expected, ut::expected_failures(1))
{
    QUORT_SECTION("one") { QUORT_CHECK_EQUAL(1, 0); }
    QUORT_SECTION("two") { QUORT_CHECK_EQUAL(2, 0); }
}

// A section met again in one run does not run again; one whose name
// changes is a section of its own.
QUORT_AUTO_TEST_CASE(in_a_loop)
{
    for (int i = 0; i < 3; ++i) {
        QUORT_SECTION("same name") { QUORT_MESSAGE("same name, i = " << i); }
        QUORT_SECTION("i = " << i) { QUORT_MESSAGE("its own, i = " << i); }
    }
}

QUORT_AUTO_TEST_CASE(one_name_twice)
{
    QUORT_SECTION("twice") { QUORT_MESSAGE("the first block"); }
    QUORT_SECTION("twice") { QUORT_MESSAGE("the second block"); }
}

QUORT_DATA_TEST_CASE(samples, data::values(1, 2), n)
{
    QUORT_SECTION("even") { QUORT_CHECK(n % 2 == 0); }
    QUORT_SECTION("small") { QUORT_CHECK(n < 2); }
}

QUORT_TEMPLATE_TEST_CASE(typed, T, int, long)
{
    QUORT_SECTION("zero") { QUORT_CHECK_EQUAL(T(), T(1)); }
    QUORT_SECTION("one") { QUORT_CHECK_EQUAL(T(1), T(1)); }
}

QUORT_AUTO_TEST_CASE(skip_in_section)
{
    QUORT_SECTION("skips") { QUORT_SKIP("not here"); }
    QUORT_SECTION("never") { QUORT_ERROR("runs after a skip"); }
}

namespace {

struct sections_in_teardown {
    ~sections_in_teardown()
    {
        QUORT_SECTION("teardown") { QUORT_ERROR("entered in a teardown"); }
    }
};

} // namespace

QUORT_FIXTURE_TEST_CASE(misplaced, sections_in_teardown)
{
    std::thread worker([] {
        QUORT_SECTION("worker") { QUORT_ERROR("entered on a worker"); }
    });
    worker.join();
}

// Left out of most runs: in one process its fatal signal ends the run, and
// no_section after it does not run.
QUORT_AUTO_TEST_CASE(fault_in_section)
{
    QUORT_SECTION("faults") { quort_tests::write_through_null(); }
    QUORT_SECTION("after the fault") { QUORT_ERROR("runs after the fault"); }
}

QUORT_AUTO_TEST_CASE(no_section) { QUORT_CHECK_EQUAL(1, 2); }

// Each run has the whole limit, also where the program's process keeps the
// time of a case's own process: the three runs take more than twice it.
QUORT_AUTO_TEST_CASE(each_run_its_limit, ut::timeout(1))
{
    QUORT_SECTION("first") { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }
    QUORT_SECTION("second") { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }
    QUORT_SECTION("third") { std::this_thread::sleep_for(std::chrono::milliseconds(800)); }
}
