/*
 * Guards and supports running test cases in forked processes. A fork is refused once the program
 * has more than one thread, and a new child is tied to its parent's life. The descriptors the
 * parent keeps are listed, so that a child can close its copies of them; one leaves the list when
 * it is closed, as its number may be reused for something else.
 */
#include "run/detail/case_fork.hpp"

#include "config/usage_error.hpp"
#include "run/isolation.hpp"

#include <quort/test/exit_codes.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <dirent.h>
#include <signal.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#include <sys/syscall.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

std::vector<int> s_open_descriptors;

std::size_t running_threads()
{
    // Linux shows one entry per thread here. Where the directory cannot be opened the answer is 1,
    // which lets the fork go ahead.
    DIR* const dir = opendir("/proc/self/task");
    if (!dir)
        return 1;
    std::size_t count = 0;
    while (dirent const* const entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count;
}

} // namespace

void check_fork_is_safe()
{
    std::size_t const threads = running_threads();
    if (threads > 1)
        throw usage_error("--isolate and --jobs fork a process for each test case, which is not safe while the "
                          "program runs " +
                          std::to_string(threads) + " threads");
}

int exit_fd_of(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

void keep_descriptor(int fd) { s_open_descriptors.push_back(fd); }

void close_kept(int& fd)
{
    if (fd < 0)
        return;
    s_open_descriptors.erase(std::remove(s_open_descriptors.begin(), s_open_descriptors.end(), fd),
                             s_open_descriptors.end());
    ::close(fd);
    fd = -1;
}

void close_kept_in_child()
{
    for (int const fd : s_open_descriptors)
        ::close(fd);
}

void end_with_parent(pid_t parent)
{
#if defined(__linux__)
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that ended before prctl took effect sends no signal any more; a changed parent id
    // shows that.
    if (getppid() != parent)
        _exit(exit_execution_failure);
#else
    static_cast<void>(parent);
#endif
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
