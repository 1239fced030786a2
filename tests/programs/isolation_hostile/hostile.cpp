// Test cases that do to their process what no library can prevent: each is
// that case's failure alone, and the case after it runs and passes.
#include "../../support/deliberate_faults.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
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

void add(test_suite* suite, char const* name, void (*body)(), unsigned int timeout = 0)
{
    suite->add(new test_case(name, callback0<ut_detail::unused>(body)), 0, timeout);
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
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
