/*
 * Defines test_main, not main; one check runs, then zero returns.
 */
#include <quort/test/test_exec_monitor.hpp>

int test_main(int, char*[])
{
    QUORT_CHECK(true);
    return 0;
}
