// --fail_fast under --jobs=2: the case that fails runs beside one still
// running when the failure is known, which finishes and is reported; the two
// that wait for a free process never start. The master suite is named after
// the program: "fail_fast_parallel".
#include <quort/test/unit_test.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace {

// Volatile, so that the compiler cannot see how the checks come out.
int volatile s_one = 1;

// Written in the working directory by the failing case, with the id of its
// process.
char const* const s_failing_process = "failing_case_process";

// Removed when the program starts, before any case's process is forked.
struct marker_removal {
    marker_removal() { std::remove(s_failing_process); }
} const s_marker_removal;

// Until the failing case's process has ended and the program's process has
// collected it, which it does as it learns of the failure; never much longer
// than ten seconds, so that a run that goes wrong does not hang.
void outlast_the_failing_case()
{
    long pid = 0;
    for (int i = 0; i < 500 && pid == 0; ++i) {
        std::ifstream(s_failing_process) >> pid;
        if (pid == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int i = 0; i < 500 && pid != 0 && kill(static_cast<pid_t>(pid), 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

} // namespace

QUORT_AUTO_TEST_CASE(fails)
{
    std::ofstream(s_failing_process) << getpid() << '\n';
    QUORT_CHECK_EQUAL(s_one, 2);
}

QUORT_AUTO_TEST_CASE(still_running)
{
    outlast_the_failing_case();
    QUORT_CHECK(s_one == 1);
}

QUORT_AUTO_TEST_CASE(waits_for_a_process) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_CASE(waits_too) { QUORT_CHECK(s_one == 1); }
