// Faults that no monitor inside the process survives soundly, each
// followed by a case that must run and pass in a process of its own.
#include "../../support/deliberate_faults.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

using namespace quort::unit_test;

namespace {

int volatile s_one = 1;

// An allocator of the program's own, with a lock: a call that is
// interrupted while it holds it leaves it held, and every later call waits.
std::atomic_flag s_allocator_lock = ATOMIC_FLAG_INIT;
std::atomic<bool> s_allocator_wedged{false};

void* allocate(std::size_t size)
{
    while (s_allocator_lock.test_and_set(std::memory_order_acquire))
        ;
    // A call made while the lock is held, as from a signal handler.
    if (s_allocator_wedged.exchange(false))
        while (s_allocator_lock.test_and_set(std::memory_order_acquire))
            ;
    void* const p = std::malloc(size);
    s_allocator_lock.clear(std::memory_order_release);
    return p;
}

// Where the heap's blocks go, so that the compiler keeps every call.
void* volatile s_block = nullptr;

// Set up by the first case, broken by breaks_a_static.
int s_rows = 3;

int running_threads()
{
    int count = 0;
    if (DIR* const dir = opendir("/proc/self/task")) {
        while (dirent const* const entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

// Breaks a freed block's link, its cache of 7 a size drained first: malloc finds it misaligned, unmangled, and aborts.
void corrupts_the_heap()
{
    for (int drained = 0; drained < 7; ++drained)
        s_block = std::malloc(40);
    void* const first = s_block = std::malloc(40);
    void* const second = s_block = std::malloc(40);
    std::free(first);
    std::free(second);
    void* const link = s_block;
    std::uintptr_t const mangled = (reinterpret_cast<std::uintptr_t>(link) >> 12) ^ std::uintptr_t{0x10001};
    std::memcpy(link, &mangled, sizeof(mangled));
    s_block = std::malloc(40);
    s_block = std::malloc(40);
    QUORT_CHECK(s_block == nullptr);
}

void exits_after_a_failed_check()
{
    QUORT_CHECK(s_one == 2);
    _exit(0);
}

// The time limit runs out while the case waits in the allocator for the
// lock it holds itself.
void times_out_in_the_allocator()
{
    s_allocator_wedged = true;
    void* const block = allocate(64);
    QUORT_CHECK(block != nullptr);
}

// Nothing in the case's process can report its time-out: the alarm of its
// limit is blocked.
void never_reports_its_time_out()
{
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    for (;;)
        pause();
}

void crashes_on_a_worker_thread()
{
    std::thread([] { quort_tests::write_through_null(); }).join();
}

void leaves_a_thread_running()
{
    std::thread([] {
        for (;;)
            pause();
    }).detach();
    QUORT_CHECK(running_threads() == 2);
}

void breaks_a_static() { s_rows = -1; }

// Each fault above is followed by one of these.
void heap_works()
{
    int* const values = new int[1000]();
    QUORT_CHECK_EQUAL(values[999], 0);
    delete[] values;
}

void allocator_works()
{
    void* const block = allocate(64);
    QUORT_CHECK(block != nullptr);
    std::free(block);
}

void one_thread() { QUORT_CHECK_EQUAL(running_threads(), 1); }

void static_intact() { QUORT_CHECK_EQUAL(s_rows, 3); }

void add(test_suite* suite, char const* name, void (*body)(), unsigned int timeout = 0)
{
    suite->add(new test_case(name, callback0<ut_detail::unused>(body)), 0, timeout);
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("Isolated faults");
    add(master, "corrupts_the_heap", &corrupts_the_heap);
    add(master, "after_the_heap", &heap_works);
    add(master, "exits_after_a_failed_check", &exits_after_a_failed_check);
    add(master, "after_the_exit", &heap_works);
    add(master, "times_out_in_the_allocator", &times_out_in_the_allocator, 1);
    add(master, "after_the_allocator", &allocator_works);
    add(master, "never_reports_its_time_out", &never_reports_its_time_out, 1);
    add(master, "after_the_time_out", &one_thread);
    add(master, "crashes_on_a_worker_thread", &crashes_on_a_worker_thread);
    add(master, "after_the_crash", &one_thread);
    add(master, "leaves_a_thread_running", &leaves_a_thread_running);
    add(master, "after_the_thread", &one_thread);
    add(master, "breaks_a_static", &breaks_a_static);
    add(master, "reads_the_static", &static_intact);
    return master;
}
