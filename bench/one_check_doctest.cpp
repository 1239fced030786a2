// The one-check program on doctest, which supplies main here.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>

extern int volatile bench_one;
int volatile bench_one = 1;

TEST_CASE("one") { CHECK(bench_one == 1); }
