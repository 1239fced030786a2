// Trees whose units wait for each other, so that none of them could run;
// the first argument names the shape:
//   two           - a depends on b, b on a
//   self          - a depends on itself
//   three         - a on b, b on c, c on a
//   suite_of_self - s holds a, which depends on s
//   own_child     - s depends on c, which it holds
//   none          - a depends on b, which depends on nothing
// Beside them, a case says when it runs: never, when there is a cycle.
#include <quort/test/unit_test.hpp>

#include <cstring>
#include <iostream>

namespace ut = quort::unit_test;

namespace {

void passes() {}

void says_it_runs() { std::cout << "other runs" << std::endl; }

ut::test_case* make_case(char const* name, void (*body)() = &passes)
{
    return new ut::test_case(name, ut::callback0<ut::ut_detail::unused>(body));
}

} // namespace

ut::test_suite* init_unit_test_suite(int argc, char* argv[])
{
    char const* const shape = argc > 1 ? argv[1] : "none";
    ut::test_suite* master = QUORT_TEST_SUITE("Cycles");
    master->add(make_case("other", &says_it_runs));
    if (std::strcmp(shape, "suite_of_self") == 0 || std::strcmp(shape, "own_child") == 0) {
        ut::test_suite* s = QUORT_TEST_SUITE("s");
        ut::test_case* held = make_case(shape[0] == 's' ? "a" : "c");
        s->add(held);
        master->add(s);
        if (shape[0] == 's')
            held->depends_on(s);
        else
            s->depends_on(held);
        return master;
    }
    ut::test_case* a = make_case("a");
    ut::test_case* b = make_case("b");
    ut::test_case* c = make_case("c");
    master->add(a);
    master->add(b);
    master->add(c);
    if (std::strcmp(shape, "self") == 0) {
        a->depends_on(a);
    } else {
        a->depends_on(b);
        if (std::strcmp(shape, "two") == 0)
            b->depends_on(a);
        if (std::strcmp(shape, "three") == 0) {
            b->depends_on(c);
            c->depends_on(a);
        }
    }
    return master;
}
