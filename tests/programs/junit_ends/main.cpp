// Ways a run can end, for the runs that show which JUnit file each leaves at
// its path. Each run picks one suite with --filter:
//   passing          - two passing cases: the earlier run whose green file
//                      the others start from
//   exits            - a failed check, then exit(0); a case not reached
//   quick_exits      - quick_exit(3)
//   exits_in_fixture - a case whose fixture calls exit(0) when destroyed
//   exits_in_thread  - exit(4) on a thread the case started
//   forks            - a child process that exits(0) inside the case, which
//                      then passes
//   underscore_exits - a failed check, then _exit(0)
//   waits            - leaves the file "case_started" and waits for a signal
//   chatty           - a passing case with a long log, so a long JUnit file
#include <quort/test/unit_test.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Volatile, so that the compiler cannot see how the checks come out.
int volatile s_one = 1;

struct exits_when_destroyed {
    ~exits_when_destroyed() { std::exit(0); }
};

} // namespace

QUORT_AUTO_TEST_SUITE(passing)
QUORT_AUTO_TEST_CASE(one) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_CASE(two) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(exits)
QUORT_AUTO_TEST_CASE(fails_then_exits)
{
    QUORT_CHECK(s_one == 2);
    std::exit(0);
}
QUORT_AUTO_TEST_CASE(not_reached) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(quick_exits)
QUORT_AUTO_TEST_CASE(calls_quick_exit) { std::quick_exit(3); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(exits_in_fixture)
QUORT_FIXTURE_TEST_CASE(fixture_exits, exits_when_destroyed) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(exits_in_thread)
QUORT_AUTO_TEST_CASE(thread_exits)
{
    std::thread([] { std::exit(4); }).join();
}
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(forks)
QUORT_AUTO_TEST_CASE(child_exits)
{
    // Or the child's exit writes out what it inherited.
    std::cout.flush();
    pid_t const child = fork();
    if (child == 0)
        std::exit(0);
    int status = -1;
    QUORT_REQUIRE(child > 0 && waitpid(child, &status, 0) == child);
    QUORT_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(underscore_exits)
QUORT_AUTO_TEST_CASE(fails_then_exits)
{
    QUORT_CHECK(s_one == 2);
    _exit(0);
}
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(waits)
QUORT_AUTO_TEST_CASE(for_a_signal)
{
    QUORT_CHECK(s_one == 1);
    std::FILE* const marker = std::fopen("case_started", "w");
    QUORT_REQUIRE(marker != nullptr);
    std::fclose(marker);
    for (;;)
        pause();
}
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(chatty)
QUORT_AUTO_TEST_CASE(logs_a_lot)
{
    for (int line = 0; line < 3000; ++line)
        QUORT_MESSAGE("line " << line << " of a long log");
    QUORT_CHECK(s_one == 1);
}
QUORT_AUTO_TEST_SUITE_END()
