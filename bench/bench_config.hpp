#ifndef QUORT_BENCH_BENCH_CONFIG_HPP
#define QUORT_BENCH_BENCH_CONFIG_HPP

#include <string>

// What a benchmark program runs, read from the environment so that no
// library's own command-line parsing is involved:
//   BENCH_MODE  pass_bool | pass_equal | pass_message | fail_equal | cases | busy | nested,
//               and for this library alone pass_context and fork_loop (the
//               trivial cases of cases, and before their run fork_loop's
//               forks, made by the test program itself)
//   BENCH_N     checks (pass_*, fail_*), test cases (cases, busy: 50 ms of
//               computation each) or depth (nested)
struct bench_config {
    std::string mode;
    long n;
};

bench_config read_bench_config();

// Unknown to the optimiser, so that no check folds away; always 1.
extern int volatile bench_one;

// The name of the i-th generated test case.
std::string bench_case_name(long i);

// The floor under the cost of an isolated test case: forks n processes one
// after the other, each of which sends 64 bytes down a pipe and ends, and
// waits for each as an isolated run does, keeping to one processor as it
// does. False when a fork or a pipe failed.
bool fork_loop(long n);

#endif
