// The one-check program on Catch2, which supplies main here.
#define CATCH_CONFIG_MAIN
#include <catch2/catch.hpp>

extern int volatile bench_one;
int volatile bench_one = 1;

TEST_CASE("one") { CHECK(bench_one == 1); }
