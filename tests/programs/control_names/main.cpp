// A program whose own tree holds units with control characters in their
// names: a tab, a newline and a bell. The listing writes each as an escape,
// so that every line is one case; a filter and a dependency name them by
// those escapes.
//   "tab\there"  - a case, which passes
//   "new\nline"  - a case, which passes
//   "bell\x07"   - a case, which passes
//   "a\tb" / "c" - a suite and its case, which passes
// The registered case after_tab depends on the first and says when it runs.
#include <quort/test/unit_test.hpp>

#include <iostream>

namespace ut = quort::unit_test;

namespace {

void passes() {}

ut::test_case* make_case(char const* name)
{
    return new ut::test_case(name, ut::callback0<ut::ut_detail::unused>(&passes));
}

} // namespace

QUORT_AUTO_TEST_CASE(after_tab, ut::depends_on("tab\\there")) { std::cout << "after_tab runs" << std::endl; }

ut::test_suite* init_unit_test_suite(int, char*[])
{
    ut::test_suite* master = QUORT_TEST_SUITE("Control names");
    master->add(make_case("tab\there"));
    master->add(make_case("new\nline"));
    master->add(make_case("bell\x07"));
    ut::test_suite* suite = QUORT_TEST_SUITE("a\tb");
    suite->add(make_case("c"));
    master->add(suite);
    return master;
}
