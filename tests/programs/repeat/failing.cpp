// A case that passes every time and one that fails the second time it runs
// in the program's process. The master suite is named after the program:
// "repeat_failing".
#include <quort/test/unit_test.hpp>

namespace {

int s_runs = 0;

} // namespace

QUORT_AUTO_TEST_CASE(steady) { QUORT_CHECK(s_runs >= 0); }

QUORT_AUTO_TEST_CASE(flaky)
{
    ++s_runs;
    QUORT_CHECK_MESSAGE(s_runs != 2, "run " << s_runs << " went wrong");
}
