// A program that builds its own tree, chosen by its first argument:
//   null      - no tree at all
//   violation - "before", "access violation", "after"
//   timeout   - "before", "spins" (time limit 1 s), "after"
//   overflow  - "before", "stack overflow", "after"
//   shuffled  - six cases in a suite, "one" to "six", each writing its name
//               as a message, so that the log shows the run order
#include "../../support/deliberate_faults.hpp"

#include <quort/test/unit_test.hpp>

#include <cstring>
#include <initializer_list>

using namespace quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see that the checks always pass.
bool volatile s_false = false;

void before() { QUORT_CHECK(!s_false); }

void after() { QUORT_CHECK(!s_false); }

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

test_suite* between(char const* name, void (*body)(), unsigned timeout)
{
    test_suite* master = new test_suite("Tree");
    master->add(make_case("before", &before));
    master->add(make_case(name, body), 0, timeout);
    master->add(make_case("after", &after));
    return master;
}

void says_its_name() { QUORT_MESSAGE(framework::current_test_case().name); }

test_suite* shuffled()
{
    test_suite* suite = new test_suite("shuffled");
    for (char const* name : {"one", "two", "three", "four", "five", "six"})
        suite->add(make_case(name, &says_its_name));

    test_suite* master = new test_suite("Tree");
    master->add(suite);
    return master;
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    char const* const mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "violation") == 0)
        return between("access violation", &quort_tests::write_through_null, 0);
    if (std::strcmp(mode, "timeout") == 0)
        return between("spins", &quort_tests::spin_forever, 1);
    if (std::strcmp(mode, "overflow") == 0)
        return between("stack overflow", &quort_tests::overflow_stack, 0);
    if (std::strcmp(mode, "shuffled") == 0)
        return shuffled();
    return nullptr;
}
