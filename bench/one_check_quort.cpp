// A program of one test case with one check, for the size of a program
// linked with the library's package flags; the same in each one_check_*.
#include <quort/test/unit_test.hpp>

extern int volatile bench_one;
int volatile bench_one = 1;

QUORT_AUTO_TEST_CASE(one) { QUORT_CHECK(bench_one == 1); }
