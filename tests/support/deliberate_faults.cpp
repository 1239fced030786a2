/*
 * Raises real faults in ways the compiler may not optimise away: the pointer, the operands, the
 * mapped page and the loop flag are volatile, so each access has to happen. A failed tmpfile, mmap
 * or setrlimit goes to fail, which aborts before the fault is tried.
 */
#include "deliberate_faults.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace quort_tests {

namespace {

// The limit is never reached; it only keeps the compiler from seeing an
// endless recursion.
std::size_t volatile s_depth_limit = SIZE_MAX;

__attribute__((noinline)) std::size_t recurse(std::size_t depth)
{
    // Each level takes at least 512 bytes, so 8 MiB of stack is gone before depth 16384.
    char volatile frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == s_depth_limit)
        return 0;
    // Reading the frame after the call keeps this from becoming a tail call, which would reuse one
    // frame.
    return recurse(depth + 1) + static_cast<std::size_t>(frame[0]);
}

void fail(char const* what)
{
    std::perror(what);
    std::abort();
}

} // namespace

__attribute__((no_sanitize("undefined"))) void write_through_null()
{
    int volatile* volatile p = nullptr;
    *p = 1;
}

__attribute__((no_sanitize("undefined"))) void divide_by_zero()
{
    int volatile numerator = 1;
    int volatile denominator = 0;
    numerator = numerator / denominator;
}

void read_past_end_of_mapping()
{
    // The mapping stays for the life of the process: the read never returns.
    static char volatile* const page = [] {
        // An empty file has nothing behind even its first page, yet mmap accepts the mapping; the
        // fault comes at the read.
        std::FILE* const empty = std::tmpfile();
        if (!empty)
            fail("tmpfile");
        void* const p =
            mmap(nullptr, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_READ, MAP_PRIVATE, fileno(empty), 0);
        if (p == MAP_FAILED)
            fail("mmap");
        return static_cast<char volatile*>(p);
    }();
    char const c = page[0];
    static_cast<void>(c);
}

void overflow_stack()
{
    rlimit limit;
    getrlimit(RLIMIT_STACK, &limit);
    rlim_t const cap = 8 * 1024 * 1024;
    // Only the soft limit is lowered, and one already at or below 8 MiB stays.
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > cap) {
        limit.rlim_cur = cap;
        if (setrlimit(RLIMIT_STACK, &limit) != 0)
            fail("setrlimit");
    }
    recurse(0);
}

void spin_forever()
{
    for (bool volatile forever = true; forever;) {
    }
}

} // namespace quort_tests
