// The floor under the cost of an isolated test case on this machine: the
// program forks BENCH_N processes one after the other, each of which sends
// a few bytes down a pipe and ends, and waits for each as an isolated run
// does, keeping to one processor as it does. Its memory is made BENCH_MB
// mebibytes first, about that of the isolated run it stands beside.
#include "bench_config.hpp"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

int main()
{
    bench_config const config = read_bench_config();
    char const* const mb = std::getenv("BENCH_MB");
    std::vector<char> memory(static_cast<std::size_t>(mb ? std::atol(mb) : 0) << 20, 1);

    cpu_set_t all;
    sched_getaffinity(0, sizeof(all), &all);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(static_cast<unsigned>(sched_getcpu()), &one);
    sched_setaffinity(0, sizeof(one), &one);

    for (long i = 0; i < config.n; ++i) {
        int fds[2];
        if (pipe(fds) != 0)
            return 1;
        pid_t const pid = fork();
        if (pid == 0) {
            sched_setaffinity(0, sizeof(all), &all);
            char record[64] = {};
            ssize_t const written = write(fds[1], record, sizeof(record));
            _exit(written == sizeof(record) ? 0 : 1);
        }
        close(fds[1]);
        pollfd ready = {fds[0], POLLIN, 0};
        poll(&ready, 1, -1);
        char buffer[128];
        while (read(fds[0], buffer, sizeof(buffer)) > 0) {
        }
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!memory.empty())
            memory[static_cast<std::size_t>(i) * 4096 % memory.size()] ^= 1;
    }
    return 0;
}
