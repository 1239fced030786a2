// Runs a program several times with its output thrown away and prints the
// median wall time in seconds, the median peak resident size in KB and the
// exit status of the last run (negative: the signal that killed it):
//   bench_measure <runs> <program> [args...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct run_result {
    double seconds;
    long max_rss_kb;
    int status;
};

run_result run_once(char** argv)
{
    auto const start = std::chrono::steady_clock::now();
    pid_t const pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        int const null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    std::chrono::duration<double> const wall = std::chrono::steady_clock::now() - start;
    int const code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    return {wall.count(), usage.ru_maxrss, code};
}

template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <runs> <program> [args...]\n", argv[0]);
        return 2;
    }
    int const runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> seconds;
    std::vector<long> rss;
    int status = 0;
    for (int i = 0; i < runs; ++i) {
        run_result const r = run_once(argv + 2);
        seconds.push_back(r.seconds);
        rss.push_back(r.max_rss_kb);
        status = r.status;
    }
    std::printf("%.9f %ld %d\n", median(seconds), median(rss), status);
    return 0;
}
