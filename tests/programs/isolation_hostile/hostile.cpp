// Test cases that do to their process what no library can prevent: each is
// that case's failure alone, and the case after it runs and passes. The
// program's arguments choose other trees:
//   waits        - two cases that leave a file named after the case, holding
//                  their process's id, and wait for a signal
//   pauses       - the same two cases, which go on after a second instead
//   concurrency  - cases that count how many of them run at once
//   descriptors  - cases that count their process's descriptors, under a
//                  limit of descriptors for the program's process
// and what test code does to the program's process before the run:
//   sigchld=ignore  - SIGCHLD ignored, so that no child leaves a status
//   sigchld=reap    - a SIGCHLD handler that waits for every child
#include "../../support/deliberate_faults.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/registration.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quort::unit_test;

namespace {

void crashes() { quort_tests::write_through_null(); }

void sleeps_past_its_time_limit()
{
    sleep(5);
    QUORT_ERROR("woke up");
}

void exits_with_3() { std::exit(3); }

void stops_itself()
{
    raise(SIGSTOP);
    QUORT_ERROR("went on");
}

void stops_at_the_terminal()
{
    raise(SIGTSTP);
    QUORT_ERROR("went on");
}

// Every descriptor but the standard streams closed, their numbers taken by
// files of the case's own: what the library would send lands in none of
// them.
void closes_descriptors()
{
    for (int fd = 3; fd < 1024; ++fd)
        close(fd);
    char name[] = "/tmp/quort-hostile-XXXXXX";
    int const first = mkstemp(name);
    unlink(name);
    int last = first;
    for (int i = 0; i < 8; ++i)
        last = dup(first);
    QUORT_CHECK_MESSAGE(first < 0, "the case's own file");
    QUORT_CHECK(last < 0);
    struct stat st {};
    fstat(first, &st);
    if (st.st_size != 0)
        _exit(99);
}

void passes() { QUORT_CHECK(true); }

void leave_marker()
{
    std::string const name = framework::current_test_case().name + "_started";
    std::string const temporary = name + ".tmp";
    if (std::FILE* const marker = std::fopen(temporary.c_str(), "w")) {
        std::fprintf(marker, "%d\n", static_cast<int>(getpid()));
        std::fclose(marker);
        std::rename(temporary.c_str(), name.c_str());
    }
}

void waits()
{
    leave_marker();
    for (;;)
        pause();
}

void pauses()
{
    leave_marker();
    // Through a stop of the process, which sleep does not count.
    for (int i = 0; i < 100; ++i)
        usleep(10000);
    QUORT_CHECK(true);
}

// Shared by every process of the run, made before the first fork.
struct run_counts {
    std::atomic<int> running;
    std::atomic<int> descriptors;
    // The processes the cases ran in, each once.
    std::atomic<pid_t> processes[64];
};
run_counts* s_counts = nullptr;

// How many processes the cases have run in so far, this one's included.
int processes_so_far()
{
    pid_t const self = getpid();
    int count = 0;
    for (std::atomic<pid_t>& slot : s_counts->processes) {
        pid_t empty = 0;
        if (slot.compare_exchange_strong(empty, self) || empty == self)
            return count + 1;
        ++count;
    }
    return count;
}

// At most as many at once as --jobs asks, and, but with a process for each
// case, in no more processes than that.
void counts_the_cases_running()
{
    int const now = ++s_counts->running;
    int const jobs = static_cast<int>(runtime_config::jobs());
    QUORT_CHECK(now <= jobs);
    QUORT_CHECK(runtime_config::process_per_case() || processes_so_far() <= jobs);
    usleep(30000);
    --s_counts->running;
}

int open_descriptors()
{
    int count = 0;
    if (DIR* const dir = opendir("/proc/self/fd")) {
        while (dirent const* const entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    // The directory's own.
    return count - 1;
}

// However many cases run beside it, a case's process holds what the first
// one to run held.
void counts_its_descriptors()
{
    int const count = open_descriptors();
    int first = 0;
    s_counts->descriptors.compare_exchange_strong(first, count);
    QUORT_CHECK_EQUAL(count, s_counts->descriptors.load());
    usleep(2000);
}

void reap_every_child(int)
{
    while (waitpid(-1, nullptr, WNOHANG) > 0)
        ;
}

bool has_argument(int argc, char* argv[], char const* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

// SIGCHLD as the arguments ask, from a global fixture, as test code would.
void (*s_sigchld_action)(int) = SIG_DFL;

struct sigchld_setup {
    sigchld_setup() { signal(SIGCHLD, s_sigchld_action); }
};

void add(test_suite* suite, char const* name, void (*body)(), unsigned int timeout = 0)
{
    suite->add(new test_case(name, callback0<ut_detail::unused>(body)), 0, timeout);
}

} // namespace

QUORT_GLOBAL_FIXTURE(sigchld_setup);

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    if (has_argument(argc, argv, "sigchld=ignore"))
        s_sigchld_action = SIG_IGN;
    if (has_argument(argc, argv, "sigchld=reap"))
        s_sigchld_action = &reap_every_child;
    void* const shared = mmap(nullptr, sizeof(run_counts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    s_counts = new (shared) run_counts{};
    if (has_argument(argc, argv, "waits")) {
        test_suite* master = new test_suite("Waiting cases");
        add(master, "first", &waits);
        add(master, "second", &waits);
        return master;
    }
    if (has_argument(argc, argv, "pauses")) {
        test_suite* master = new test_suite("Pausing cases");
        add(master, "first", &pauses);
        add(master, "second", &pauses);
        return master;
    }
    if (has_argument(argc, argv, "concurrency")) {
        test_suite* master = new test_suite("Cases at once");
        for (int i = 0; i < 12; ++i)
            add(master, "case", &counts_the_cases_running);
        return master;
    }
    if (has_argument(argc, argv, "descriptors")) {
        // Room for a few cases at once, not for a descriptor kept per case.
        rlimit const limit{40, 40};
        setrlimit(RLIMIT_NOFILE, &limit);
        test_suite* master = new test_suite("Descriptors");
        for (int i = 0; i < 120; ++i)
            add(master, "case", &counts_its_descriptors);
        return master;
    }
    test_suite* master = new test_suite("Hostile cases");
    add(master, "crashes", &crashes);
    add(master, "after_the_crash", &passes);
    add(master, "sleeps_past_its_time_limit", &sleeps_past_its_time_limit, 1);
    add(master, "after_the_sleep", &passes);
    add(master, "exits_with_3", &exits_with_3);
    add(master, "after_the_exit", &passes);
    add(master, "stops_itself", &stops_itself);
    add(master, "after_the_stop", &passes);
    add(master, "stops_at_the_terminal", &stops_at_the_terminal);
    add(master, "after_the_terminal_stop", &passes);
    add(master, "closes_descriptors", &closes_descriptors);
    add(master, "after_the_descriptors", &passes);
    return master;
}
