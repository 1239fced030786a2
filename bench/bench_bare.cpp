// The floor: the same loops and calls with no test library at all.
#include "bench_config.hpp"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Outlives the loops so that main can report it and turn it into the exit status.
long s_failures = 0;

void trivial()
{
    bool const b = bench_one == 1;
    if (!b)
        ++s_failures;
}

} // namespace

int main()
{
    bench_config const config = read_bench_config();
    if (config.mode == "cases") {
        // The whole list is built before the first call, so memory grows with BENCH_N, and each
        // call goes through std::function.
        std::vector<std::pair<std::string, std::function<void()>>> cases;
        for (long i = 0; i < config.n; ++i)
            cases.emplace_back(bench_case_name(i), &trivial);
        for (auto const& c : cases)
            c.second();
    } else if (config.mode == "pass_equal") {
        for (long i = 0; i < config.n; ++i) {
            int const v = bench_one;
            if (!(v == 1))
                ++s_failures;
        }
    } else {
        // A mode not named above, even pass_message, ends up here.
        for (long i = 0; i < config.n; ++i) {
            bool const b = bench_one == 1;
            if (!b)
                ++s_failures;
        }
    }
    if (s_failures != 0)
        std::printf("%ld failures\n", s_failures);
    // The comparison gives 1 for however many failures; the count itself could wrap to 0 as an
    // exit status.
    return s_failures != 0;
}
