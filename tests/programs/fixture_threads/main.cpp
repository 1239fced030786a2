// A failed critical check on a worker thread of a global fixture, one joined
// in the fixture's constructor and one in another's destructor: each counts
// and logs under its fixture's name, as any failed check there, and throws
// nothing; the worker goes on, and so does the run.
#include <quort/test/unit_test.hpp>

#include <atomic>
#include <thread>

namespace {

// Unknown to the optimiser, so that no check folds away.
int volatile s_one = 1;

// Runs a worker whose requirement fails, and checks that it went on.
void worker_requirement_fails()
{
    std::atomic<bool> went_on{false};
    std::thread worker([&] {
        int const one = s_one;
        QUORT_REQUIRE_EQUAL(one, 2);
        went_on = true;
    });
    worker.join();
    QUORT_CHECK(went_on.load());
}

struct worker_in_constructor {
    worker_in_constructor() { worker_requirement_fails(); }
};

struct worker_in_destructor {
    ~worker_in_destructor() { worker_requirement_fails(); }
};

} // namespace

QUORT_GLOBAL_FIXTURE(worker_in_constructor);
QUORT_GLOBAL_FIXTURE(worker_in_destructor);

QUORT_AUTO_TEST_CASE(runs_between) { QUORT_CHECK(s_one == 1); }
