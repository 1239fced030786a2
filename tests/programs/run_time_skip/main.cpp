// Skipping at run time: QUORT_SKIP in a body (with a fixture to tear down),
// in a fixture's constructor, after a failed check, from another thread and
// outside any test case; preconditions that hold, that fail, that say why,
// and one on a suite; a case that depends on a skipped one. The master suite
// is named after the program: "run_time_skip".
#include <quort/test/unit_test.hpp>

#include <thread>

namespace ut = quort::unit_test;

namespace {

struct device_fixture {
    ~device_fixture() { QUORT_MESSAGE("device fixture torn down"); }
};

struct absent_device {
    absent_device() { QUORT_SKIP("no device " << 3); }
};

// Outside any test case a skip is a mistake, counted for the run.
struct skipping_setup {
    skipping_setup() { QUORT_SKIP("in a global fixture"); }
};

bool enough_cores() { return true; }

quort::test_tools::predicate_result four_gpus()
{
    quort::test_tools::predicate_result result(false);
    result.message() << "needs 4 GPUs, found " << 0;
    return result;
}

quort::test_tools::predicate_result cluster_up()
{
    quort::test_tools::predicate_result result(false);
    result.message() << "no cluster";
    return result;
}

} // namespace

QUORT_GLOBAL_FIXTURE(skipping_setup);

QUORT_FIXTURE_TEST_CASE(no_gpu, device_fixture)
{
    QUORT_CHECK(true);
    QUORT_SKIP("no GPU here");
    QUORT_ERROR("not reached");
}

QUORT_FIXTURE_TEST_CASE(no_device, absent_device) { QUORT_ERROR("not reached"); }

QUORT_AUTO_TEST_CASE(too_late)
{
    QUORT_CHECK(1 + 1 == 3);
    QUORT_SKIP("after a failure");
}

QUORT_AUTO_TEST_CASE(from_a_thread)
{
    std::thread worker([] { QUORT_SKIP("on a worker"); });
    worker.join();
    QUORT_CHECK(true);
}

QUORT_AUTO_TEST_CASE(after_skipped, ut::depends_on("no_gpu")) { QUORT_ERROR("not reached"); }

QUORT_AUTO_TEST_CASE(cores, ut::precondition(enough_cores)) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_CASE(unconditionally_off, ut::precondition([] { return false; })) { QUORT_ERROR("not reached"); }

QUORT_DECORATE(ut::precondition(four_gpus))
QUORT_AUTO_TEST_CASE(rendering) { QUORT_ERROR("not reached"); }

QUORT_AUTO_TEST_SUITE(cluster, ut::precondition(cluster_up))

QUORT_AUTO_TEST_CASE(joins) { QUORT_ERROR("not reached"); }

QUORT_AUTO_TEST_CASE(leaves) { QUORT_ERROR("not reached"); }

QUORT_AUTO_TEST_SUITE_END()
