// The floor under the cost of an isolated test case on this machine, in a
// program of its own: fork_loop over BENCH_N processes, its memory made
// BENCH_MB mebibytes first, about that of the isolated run it stands
// beside. The benchmark program of this library makes the same loop itself
// (BENCH_MODE=fork_loop), in a process of exactly the isolated run's size.
#include "bench_config.hpp"

#include <cstdlib>
#include <vector>

int main()
{
    bench_config const config = read_bench_config();
    char const* const mb = std::getenv("BENCH_MB");
    std::vector<char> memory(static_cast<std::size_t>(mb ? std::atol(mb) : 0) << 20, 1);
    return fork_loop(config.n) ? 0 : 1;
}
