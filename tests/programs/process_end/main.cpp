// How the process ends when a test case ends it: exit inside a case, which
// still flushes the C streams the program opened, and a stop from outside
// whose signal-safe end meets a write that aborts, which ends the process by
// SIGABRT instead of waiting with every signal blocked.
#include <quort/test/unit_test.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<bool> s_writes_abort{false};

} // namespace

// Every write the library makes straight to a descriptor comes here; the
// C library's streams write by a way of their own.
extern "C" ssize_t write(int fd, void const* data, std::size_t size)
{
    if (s_writes_abort.load())
        std::abort();
    return syscall(SYS_write, fd, data, size);
}

QUORT_AUTO_TEST_CASE(exits_with_a_file_open)
{
    std::FILE* const file = std::fopen("written.txt", "w");
    QUORT_REQUIRE(file != nullptr);
    std::fputs("kept by exit\n", file);
    std::exit(3);
}

QUORT_AUTO_TEST_CASE(stopped_while_writes_abort)
{
    s_writes_abort.store(true);
    std::raise(SIGTERM);
}
