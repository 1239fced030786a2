// A detached thread that goes on checking while one test case ends and the
// next ones start: every check counted once, for the case running when it
// was made or, between cases, for the master suite, so that the total is
// exact however the cases and the checks interleave. The thread's one
// failed check at its start and its last one are made while a case waits
// for them, so each is logged under a known case.
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <atomic>
#include <thread>

using namespace quort::unit_test;

namespace {

int const check_count = 200000;
// How far the thread is; published every so many checks.
int const progress_step = 1000;

std::atomic<int> s_checks_made{0};
std::atomic<bool> s_first_failed{false};
std::atomic<bool> s_last_may_go{false};
std::atomic<bool> s_done{false};

// Unknown to the optimiser, so that no check folds away.
int volatile s_one = 1;

void passing_check(int i)
{
    int const one = s_one;
    switch (i % 4) {
        case 0: QUORT_CHECK(one == 1); break;
        case 1: QUORT_CHECK_EQUAL(one, 1); break;
        case 2: QUORT_REQUIRE(one == 1); break;
        default: QUORT_CHECK_MESSAGE(one == 1, "one is " << one); break;
    }
}

void failing_check()
{
    int const one = s_one;
    QUORT_CHECK_EQUAL(one, 2);
}

void wait_for(std::atomic<bool> const& flag)
{
    while (!flag.load(std::memory_order_acquire))
        std::this_thread::yield();
}

void keep_checking()
{
    failing_check();
    s_first_failed.store(true, std::memory_order_release);
    for (int i = 0; i < check_count; ++i) {
        passing_check(i);
        if (i % progress_step == progress_step - 1)
            s_checks_made.store(i + 1, std::memory_order_release);
    }
    wait_for(s_last_may_go);
    failing_check();
    s_done.store(true, std::memory_order_release);
}

// Starts the thread and ends while it checks.
void starts_thread()
{
    std::thread(keep_checking).detach();
    wait_for(s_first_failed);
}

// Runs while the thread goes on, and ends halfway through its checks.
void runs_beside()
{
    QUORT_CHECK(s_one == 1);
    while (s_checks_made.load(std::memory_order_acquire) < check_count / 2)
        std::this_thread::yield();
}

// Waits until the thread has made its last check.
void waits_for_thread()
{
    while (s_checks_made.load(std::memory_order_acquire) < check_count)
        std::this_thread::yield();
    s_last_may_go.store(true, std::memory_order_release);
    wait_for(s_done);
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("Detached");
    master->add(new test_case("starts_thread", &starts_thread));
    master->add(new test_case("runs_beside", &runs_beside));
    master->add(new test_case("waits_for_thread", &waits_for_thread));
    return master;
}
