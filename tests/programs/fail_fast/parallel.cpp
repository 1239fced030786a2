// --fail_fast under --jobs=2: the case that fails runs beside one still
// running when the failure is known, which finishes and is reported; the two
// that wait for a free process never start. The master suite is named after
// the program: "fail_fast_parallel".
#include <quort/test/unit_test.hpp>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

// Volatile, so that the compiler cannot see how the checks come out.
int volatile s_one = 1;

// Written in the working directory by the failing case as it starts.
char const* const s_failing_started = "failing_case_started";

// Removed when the program starts, before any case's process is forked.
struct marker_removal {
    marker_removal() { std::remove(s_failing_started); }
} const s_marker_removal;

// Until the failing case has started and well after, when its process has
// ended and been written; never much longer than ten seconds, so that a run
// that goes wrong does not hang.
void outlast_the_failing_case()
{
    for (int i = 0; i < 1000 && !std::ifstream(s_failing_started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
}

} // namespace

QUORT_AUTO_TEST_CASE(fails)
{
    std::ofstream(s_failing_started) << "started\n";
    QUORT_CHECK_EQUAL(s_one, 2);
}

QUORT_AUTO_TEST_CASE(still_running)
{
    outlast_the_failing_case();
    QUORT_CHECK(s_one == 1);
}

QUORT_AUTO_TEST_CASE(waits_for_a_process) { QUORT_CHECK(s_one == 1); }
QUORT_AUTO_TEST_CASE(waits_too) { QUORT_CHECK(s_one == 1); }
