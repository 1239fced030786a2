// A program that builds its own tree, chosen by its first argument, each
// with a case that raises a fatal signal between two cases that pass:
//   segv - a store through a null pointer, which ends the run
//   fpe  - an integer division by zero, after which the run goes on
// The faults come from functions with external names (tests/support), and
// the program exports its symbols, so the stack can name them.
#include "../../support/deliberate_faults.hpp"

#include <quort/test/unit_test.hpp>

#include <cstring>

using namespace quort::unit_test;

namespace {

void passes() { QUORT_CHECK(true); }

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    void (*fault)() = nullptr;
    if (argc > 1 && std::strcmp(argv[1], "segv") == 0)
        fault = &quort_tests::write_through_null;
    else if (argc > 1 && std::strcmp(argv[1], "fpe") == 0)
        fault = &quort_tests::divide_by_zero;
    else
        return nullptr;

    test_suite* master = new test_suite("Crash");
    master->add(make_case("before", &passes));
    master->add(make_case("faults", fault));
    master->add(make_case("after", &passes));
    return master;
}
