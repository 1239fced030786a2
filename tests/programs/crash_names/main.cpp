// A program whose case crashes in the program's own code, the way chosen by
// the first argument, between two cases that pass:
//   three_deep - the case calls first(), which calls second(), which calls
//                third(), which stores through a null pointer
//   overflow   - the case calls recurse(), which calls itself until the
//                stack runs out
// The functions have external names and the program exports its symbols,
// so the stack names them without a symbolizer too. None is inlined, none
// ends in a call (which could become a jump), and the pointer comes from a
// volatile, so that each keeps a frame of its own.
#include <quort/test/unit_test.hpp>

#include <cstddef>
#include <cstring>

#include <sys/resource.h>

using namespace quort::unit_test;

namespace crash_site {

int volatile* volatile s_target = nullptr;
int volatile s_calls = 0;

__attribute__((noinline)) void third(int volatile* target)
{
    s_calls = s_calls + 1;
    *target = 3;
}

__attribute__((noinline)) void second(int volatile* target)
{
    third(target);
    s_calls = s_calls + 1;
}

__attribute__((noinline)) void first(int volatile* target)
{
    second(target);
    s_calls = s_calls + 1;
}

void three_calls_deep()
{
    first(s_target);
    s_calls = s_calls + 1;
}

// Never reached; it keeps the compiler from seeing an endless recursion.
std::size_t volatile s_depth_limit = SIZE_MAX;

// On one line, so that every frame of it has the same source line, whichever
// instruction meets the end of the stack.
// clang-format off
__attribute__((noinline)) std::size_t recurse(std::size_t depth) { char volatile frame[512]; frame[0] = static_cast<char>(depth); return depth == s_depth_limit ? 0 : recurse(depth + 1) + static_cast<std::size_t>(frame[0]); }
// clang-format on

void overflows_the_stack()
{
    // Capped, so that an unlimited stack cannot eat the memory.
    rlimit limit;
    getrlimit(RLIMIT_STACK, &limit);
    rlim_t const cap = 8 * 1024 * 1024;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > cap) {
        limit.rlim_cur = cap;
        setrlimit(RLIMIT_STACK, &limit);
    }
    s_calls = static_cast<int>(recurse(0));
}

} // namespace crash_site

namespace {

void passes() { QUORT_CHECK(true); }

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    void (*crash)() = nullptr;
    if (argc > 1 && std::strcmp(argv[1], "three_deep") == 0)
        crash = &crash_site::three_calls_deep;
    else if (argc > 1 && std::strcmp(argv[1], "overflow") == 0)
        crash = &crash_site::overflows_the_stack;
    else
        return nullptr;

    test_suite* const master = new test_suite("Crash names");
    master->add(make_case("before", &passes));
    master->add(make_case("crashes", crash));
    master->add(make_case("after", &passes));
    return master;
}
