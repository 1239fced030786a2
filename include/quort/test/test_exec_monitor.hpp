#ifndef QUORT_TEST_TEST_EXEC_MONITOR_HPP
#define QUORT_TEST_TEST_EXEC_MONITOR_HPP

// For programs linked with quort::test_exec_monitor: the library supplies
// main and runs test_main as the one test case of the master suite.
#include <quort/test/unit_test.hpp>

// Supplied by the test program; a result other than 0 fails the check on it.
int test_main(int argc, char* argv[]);

#endif
