/*
 * Takes mode and count from the environment; unset means one pass_bool check, a non-numeric
 * BENCH_N means 0.
 */
#include "bench_config.hpp"

#include <cstdlib>

int volatile bench_one = 1;

bench_config read_bench_config()
{
    char const* mode = std::getenv("BENCH_MODE");
    char const* n = std::getenv("BENCH_N");
    return {mode ? mode : "pass_bool", n ? std::atol(n) : 1};
}

std::string bench_case_name(long i) { return "case_" + std::to_string(i); }
