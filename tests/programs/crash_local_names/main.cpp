// A program whose case crashes two calls deep in functions of internal
// linkage, which no dynamic symbol table holds, between two cases that
// pass: the case's body, a static function, calls middle(), which calls
// leaf(), which stores through a null pointer. None is inlined and none ends
// in a call, so that each keeps a frame of its own.
#include <quort/test/unit_test.hpp>

using namespace quort::unit_test;

namespace {

int volatile* volatile s_target = nullptr;
int volatile s_calls = 0;

__attribute__((noinline)) void leaf(int volatile* target)
{
    s_calls = s_calls + 1;
    *target = 3;
}

__attribute__((noinline)) void middle(int volatile* target)
{
    leaf(target);
    s_calls = s_calls + 1;
}

void passes() { QUORT_CHECK(true); }

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

} // namespace

static void crashes_in_local_functions()
{
    middle(s_target);
    s_calls = s_calls + 1;
}

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* const master = new test_suite("Local names");
    master->add(make_case("before", &passes));
    master->add(make_case("crashes", &crashes_in_local_functions));
    master->add(make_case("after", &passes));
    return master;
}
