// Checks made from threads other than the one running the test case: every
// count exact, every entry whole, and a failed critical check there ending
// the case as aborted once its body has returned, without stopping the
// thread. Every failing check of a kind is the same source line with the
// same values, so the entries read the same in whatever order the threads
// write them.
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <atomic>
#include <thread>
#include <vector>

using namespace quort::unit_test;

namespace {

int const thread_count = 8;
int const passes_per_thread = 100000;
int const failures_per_thread = 100;

// Unknown to the optimiser, so that no check folds away.
int volatile s_one = 1;

// One passing check of every kind, in turn.
void passing_check(int i)
{
    int const one = s_one;
    switch (i % 8) {
        case 0: QUORT_CHECK(one == 1); break;
        case 1: QUORT_CHECK_EQUAL(one, 1); break;
        case 2: QUORT_WARN(one == 1); break;
        case 3: QUORT_REQUIRE(one == 1); break;
        case 4: QUORT_CHECK_MESSAGE(one == 1, "one is " << one); break;
        case 5: QUORT_CHECK_CLOSE(1.0 * one, 1.0, 0.001); break;
        case 6: QUORT_CHECK_PREDICATE([](int v) { return v == 1; }, (one)); break;
        default: QUORT_REQUIRE_EQUAL(one, 1); break;
    }
}

void failing_check()
{
    int const one = s_one;
    QUORT_CHECK_EQUAL(one, 2);
}

void failing_requirement()
{
    int const one = s_one;
    QUORT_REQUIRE_EQUAL(one, 2);
}

// Passes with a failure after every thousandth.
void checks(int passes, int failures)
{
    int const every = passes / failures;
    for (int i = 0; i < passes; ++i) {
        passing_check(i);
        if (i % every == every - 1)
            failing_check();
    }
}

// Eight threads check while the running thread does too.
void checks_from_threads()
{
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([] { checks(passes_per_thread, failures_per_thread); });
    for (int i = 0; i < passes_per_thread; ++i)
        passing_check(i);
    for (std::thread& t : threads)
        t.join();
}

// A failed requirement in another thread neither throws nor stops it; the
// body goes on too, and the case ends aborted.
void requirement_off_thread()
{
    std::atomic<int> went_on{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
        threads.emplace_back([&] {
            failing_requirement();
            ++went_on;
        });
    for (std::thread& t : threads)
        t.join();
    QUORT_CHECK_EQUAL(went_on.load(), thread_count);
}

void after() { QUORT_CHECK(s_one == 1); }

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("Threads");
    master->add(new test_case("checks_from_threads", &checks_from_threads));
    master->add(new test_case("requirement_off_thread", &requirement_off_thread));
    master->add(new test_case("after", &after));
    return master;
}
