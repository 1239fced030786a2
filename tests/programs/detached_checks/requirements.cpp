// A detached thread whose critical checks fail, one after another, while
// two hundred short test cases run, start and end: one made between two
// cases, with no case to abort, throws nothing either, and every failure is
// counted once. Each case fails on its own too, so that the report's counts
// are the same however the thread's failures fall on the cases; the log,
// which names the case of each, is not written.
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <atomic>
#include <thread>

using namespace quort::unit_test;

namespace {

int const requirement_count = 100000;
int const case_count = 200;

std::atomic<bool> s_done{false};

// Unknown to the optimiser, so that no check folds away.
int volatile s_one = 1;

void fails()
{
    int const one = s_one;
    QUORT_CHECK_EQUAL(one, 2);
}

void keep_requiring()
{
    for (int i = 0; i < requirement_count; ++i) {
        int const one = s_one;
        QUORT_REQUIRE_EQUAL(one, 2);
    }
    s_done.store(true, std::memory_order_release);
}

void starts_thread()
{
    std::thread(keep_requiring).detach();
    fails();
}

void waits_for_thread()
{
    while (!s_done.load(std::memory_order_acquire))
        std::this_thread::yield();
    fails();
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("Detached requirements");
    master->add(new test_case("starts_thread", &starts_thread));
    for (int i = 0; i < case_count; ++i)
        master->add(new test_case("runs_beside", &fails));
    master->add(new test_case("waits_for_thread", &waits_for_thread));
    return master;
}
