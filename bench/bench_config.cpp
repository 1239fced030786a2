/*
 * Reads the benchmark settings from the environment and runs the fork loop, which pins the process
 * to one processor, then creates, drains and reaps one child per round until a round fails.
 */
#include "bench_config.hpp"

#include <cstdlib>

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

int volatile bench_one = 1;

bench_config read_bench_config()
{
    char const* mode = std::getenv("BENCH_MODE");
    char const* n = std::getenv("BENCH_N");
    return {mode ? mode : "pass_bool", n ? std::atol(n) : 1};
}

std::string bench_case_name(long i) { return "case_" + std::to_string(i); }

bool fork_loop(long n)
{
    cpu_set_t all;
    sched_getaffinity(0, sizeof(all), &all);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<unsigned>(sched_getcpu()), &one);
    sched_setaffinity(0, sizeof(one), &one);
    bool ok = true;
    for (long i = 0; i < n && ok; ++i) {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        pid_t const pid = fork();
        if (pid == 0) {
            sched_setaffinity(0, sizeof(all), &all);
            char record[64] = {};
            ssize_t const written = write(fds[1], record, sizeof(record));
            _exit(written == sizeof(record) ? 0 : 1);
        }
        // The parent's copy of the write end must go first, or the read loop below would never see
        // end of file.
        close(fds[1]);
        ok = pid > 0;
        pollfd ready = {fds[0], POLLIN, 0};
        poll(&ready, 1, -1);
        char buffer[128];
        while (read(fds[0], buffer, sizeof(buffer)) > 0) {
        }
        close(fds[0]);
        int status = 0;
        // After a failed fork pid is -1, and waitpid(-1) would wait for any child, so ok is tested
        // first.
        ok = ok && waitpid(pid, &status, 0) == pid && status == 0;
    }
    sched_setaffinity(0, sizeof(all), &all);
    return ok;
}
