// Cases whose JUnit files once met: a/b_2 and the second of two cases named
// a_b, two names that only their ends tell apart, longer than a file's name
// can be, a name of a per cent sign and a byte beyond ASCII, one of a
// backslash, which its path escapes, and two names that only their letters'
// case tells apart, which a file system may not.
#include <quort/test/unit_test.hpp>

#include <string>

namespace ut = quort::unit_test;

namespace {

void passes() { QUORT_CHECK(true); }

void fails() { QUORT_CHECK_EQUAL(1 + 1, 3); }

void add(ut::test_suite* suite, std::string const& name, void (*body)())
{
    suite->add(new ut::test_case(name, ut::callback0<ut::ut_detail::unused>(body)));
}

} // namespace

ut::test_suite* init_unit_test_suite(int, char*[])
{
    ut::test_suite* master = new ut::test_suite("Names");
    ut::test_suite* a = new ut::test_suite("a");
#ifdef QUORT_OTHER_PROGRAM
    add(a, "b_2", &passes);
    master->add(a);
#else
    add(master, "a_b", &passes);
    add(master, "a_b", &passes);
    add(a, "b_2", &fails);
    master->add(a);
    add(master, std::string(250, 'x'), &passes);
    add(master, std::string(249, 'x') + "y", &fails);
    add(master, "50% \xc3\xa9", &passes);
    add(master, "back\\slash", &passes);
    add(master, "Mixed", &passes);
    add(master, "mixed", &fails);
#endif
    return master;
}
