// A test-main program that registers cases too: they join the master suite
// "Test Program" after the case that calls test_main.
#include <quort/test/test_exec_monitor.hpp>

QUORT_AUTO_TEST_CASE(registered_first) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_SUITE(registered_suite)
QUORT_AUTO_TEST_CASE(registered_second) { QUORT_CHECK_EQUAL(2 * 2, 5); }
QUORT_AUTO_TEST_SUITE_END()

int test_main(int, char*[])
{
    QUORT_CHECK(true);
    return 0;
}
