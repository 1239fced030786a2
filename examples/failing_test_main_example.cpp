// A test program that fails on purpose, to show what a failure looks like:
// the failed check is logged with its file and line, the report counts it,
// and the program exits with 201.
#include <quort/test/test_exec_monitor.hpp>

namespace {
int add(int a, int b) { return a + b + 1; } // the bug the check finds
} // namespace

int test_main(int, char*[])
{
    QUORT_CHECK_EQUAL(add(2, 2), 4);
    QUORT_CHECK(add(0, 0) == 0);
    return 0;
}
