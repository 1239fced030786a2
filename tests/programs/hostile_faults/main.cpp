// Faults the monitor cannot survive, each in the middle case of three; the
// first argument names the fault, the second, for some, a signal or a
// fault to raise, and a third, "skip_first", puts a case that skips itself
// before the three:
//   worker FAULT          - a thread the case started raises FAULT (abort,
//                           segv, fpe) while the case's thread waits for it
//   worker_checking FAULT - the same while the case's thread keeps checking
//   abort_in_malloc       - the case breaks the heap so that malloc aborts
//   malloc_timeout        - the case runs out of time while it allocates
//                           and frees memory, over and over
//   stop SIGNAL           - the case's own thread sends SIGNAL (SIGTERM,
//                           SIGINT, SIGHUP) to the process, as from outside,
//                           while the case sleeps
//   segv                  - the case writes through a null pointer, which the
//                           monitor catches as usual
//   observer_faults       - an observer of the program's own faults when the
//                           library tells it of the case's check
#include "../../support/deliberate_faults.hpp"

#include <quort/test/unit_test.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

using namespace quort::unit_test;

namespace {

char const* s_argument = "";
int volatile s_one = 1;

void passes() { QUORT_CHECK(s_one == 1); }

void skips() { QUORT_SKIP("no device"); }

void raise_named_fault()
{
    if (std::strcmp(s_argument, "abort") == 0)
        std::abort();
    if (std::strcmp(s_argument, "segv") == 0)
        quort_tests::write_through_null();
    if (std::strcmp(s_argument, "fpe") == 0)
        quort_tests::divide_by_zero();
}

void worker_faults()
{
    QUORT_CHECK(s_one == 1);
    std::thread worker(&raise_named_fault);
    worker.join();
}

// The fault comes once the case's thread is well into its checks.
void worker_faults_while_checked()
{
    std::atomic<bool> checking{false};
    std::thread worker([&] {
        while (!checking.load())
            std::this_thread::yield();
        raise_named_fault();
    });
    for (unsigned long i = 0;; ++i) {
        QUORT_CHECK(s_one == 1);
        if (i == 1000)
            checking.store(true);
    }
}

// A write after free puts a misaligned link into the allocator's list of
// free blocks of that size; taking the block after it aborts in malloc. The
// list, which holds seven blocks at most, is emptied first, so that the two
// freed here join it.
void breaks_the_heap()
{
    QUORT_CHECK(s_one == 1);
    void* volatile taken[8];
    for (void* volatile& block : taken)
        block = std::malloc(40);
    char volatile* volatile first = static_cast<char*>(std::malloc(40));
    void* volatile second = std::malloc(40);
    std::free(second);
    std::free(const_cast<char*>(first));
    // The freed block's link to the next free one, which the allocator keeps
    // mangled with the link's own address shifted right by 12 bits, is made
    // to point at an odd address, whatever the layout of the address space:
    // the allocation that follows the link aborts. Through volatile, since
    // the compiler may drop a store to freed memory it can see.
    auto const here = reinterpret_cast<std::uintptr_t>(first);
    auto volatile* const link = reinterpret_cast<std::uintptr_t volatile*>(const_cast<char*>(first));
    link[0] = (here >> 12) ^ 0x41u;
    link[1] = 0x4141414141414141u;
    void* volatile again = std::malloc(40);
    void* volatile broken = std::malloc(40);
    static_cast<void>(again);
    static_cast<void>(broken);
}

void allocates_forever()
{
    for (std::size_t size = 1;; size = size % 4096 + 17) {
        void* volatile block = std::malloc(size);
        std::free(block);
    }
}

int signal_named(char const* name)
{
    if (std::strcmp(name, "SIGINT") == 0)
        return SIGINT;
    if (std::strcmp(name, "SIGHUP") == 0)
        return SIGHUP;
    return SIGTERM;
}

void stopped_from_outside()
{
    QUORT_CHECK(s_one == 1);
    int const sig = signal_named(s_argument);
    std::thread sender([sig] { kill(getpid(), sig); });
    sender.join();
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

void faults() { quort_tests::write_through_null(); }

// Faults on the first check it hears of once armed.
class faulty_observer : public test_observer {
public:
    void test_start(counter_type) override {}
    void test_finish() override {}
    void test_aborted() override {}
    void test_unit_start(test_unit const&) override {}
    void test_unit_finish(test_unit const&, unsigned long) override {}
    void test_unit_skipped(test_unit const&) override {}
    void test_unit_aborted(test_unit const&) override {}
    void assertion_result(bool) override
    {
        if (armed)
            quort_tests::write_through_null();
    }
    void exception_caught(quort::execution_exception const&) override {}

    bool armed = false;
};

faulty_observer s_faulty_observer;

void checks_into_a_faulty_observer()
{
    s_faulty_observer.armed = true;
    QUORT_CHECK(s_one == 1);
}

struct mode {
    char const* name;
    char const* case_name;
    void (*body)();
    unsigned timeout;
};

mode const s_modes[] = {
    {"worker", "worker faults", &worker_faults, 0},
    {"worker_checking", "worker faults while checked", &worker_faults_while_checked, 0},
    {"abort_in_malloc", "breaks the heap", &breaks_the_heap, 0},
    {"malloc_timeout", "allocates forever", &allocates_forever, 1},
    {"stop", "stopped from outside", &stopped_from_outside, 0},
    {"segv", "faults", &faults, 0},
    {"observer_faults", "checks into a faulty observer", &checks_into_a_faulty_observer, 0},
};

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    if (argc < 2)
        return nullptr;
    if (argc > 2)
        s_argument = argv[2];
    for (mode const& m : s_modes) {
        if (std::strcmp(m.name, argv[1]) != 0)
            continue;
        test_suite* const master = new test_suite("Hostile faults");
        if (argc > 3 && std::strcmp(argv[3], "skip_first") == 0)
            master->add(new test_case("skips itself", callback0<ut_detail::unused>(&skips)));
        master->add(new test_case("before", callback0<ut_detail::unused>(&passes)));
        master->add(new test_case(m.case_name, callback0<ut_detail::unused>(m.body)), 0, m.timeout);
        master->add(new test_case("after", callback0<ut_detail::unused>(&passes)));
        if (m.body == &checks_into_a_faulty_observer)
            framework::register_observer(s_faulty_observer);
        return master;
    }
    return nullptr;
}
