// The cases of a program that CTest gets through several discoveries. Built
// with QUORT_EXPECT_EMULATOR, the program stands for one built for another
// machine: it lists and runs its cases only under the emulator the project
// gives it, which sets QUORT_EMULATOR=1.
#include <quort/test/unit_test.hpp>

#include <cstdlib>
#include <cstring>

namespace ut = quort::unit_test;

namespace {

bool where_expected()
{
#ifdef QUORT_EXPECT_EMULATOR
    char const* const set = std::getenv("QUORT_EMULATOR");
    return set && std::strcmp(set, "1") == 0;
#else
    return true;
#endif
}

void passes() { QUORT_CHECK(where_expected()); }

} // namespace

ut::test_suite* init_unit_test_suite(int, char*[])
{
    if (!where_expected())
        return nullptr;
    ut::test_suite* master = new ut::test_suite("Options");
    master->add(new ut::test_case("odd; [name] $x", ut::callback0<ut::ut_detail::unused>(&passes)));
    return master;
}

QUORT_AUTO_TEST_CASE(passes_too) { passes(); }

QUORT_AUTO_TEST_SUITE(suite)
QUORT_AUTO_TEST_CASE(fails) { QUORT_CHECK_EQUAL(1 + 1, 3); }
QUORT_AUTO_TEST_CASE(labelled, ut::label("two words; one label"), ut::label("x timeout:3"), ut::timeout(5))
{
    passes();
}
QUORT_AUTO_TEST_CASE(switched_off, ut::disabled(), ut::label("a [b]")) { passes(); }
QUORT_AUTO_TEST_SUITE_END()
