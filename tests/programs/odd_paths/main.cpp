// A program whose own tree holds units with names that a path escapes, and
// whose registered cases depend on them by their paths:
//   "odd/name"            - a case, which fails
//   "a,b" / "*star?"      - a suite and its case, which passes
//   "back\slash"          - a case, which passes
//   "twice" / "same_name" - registered by this file, labelled "first", which
//                           passes, and again by second_file.cpp
// Each dependant says when it runs; one whose dependency failed is skipped.
#include <quort/test/unit_test.hpp>

#include <iostream>

namespace ut = quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see which checks fail.
bool volatile s_false = false;

void fails() { QUORT_CHECK(s_false); }

void passes() { QUORT_CHECK(!s_false); }

ut::test_case* make_case(char const* name, void (*body)())
{
    return new ut::test_case(name, ut::callback0<ut::ut_detail::unused>(body));
}

} // namespace

QUORT_AUTO_TEST_CASE(after_odd_name, ut::depends_on("odd\\/name")) { std::cout << "after_odd_name runs" << std::endl; }

QUORT_AUTO_TEST_CASE(after_star, ut::depends_on("a\\,b/\\*star\\?"), ut::depends_on("back\\\\slash"))
{
    std::cout << "after_star runs" << std::endl;
}

QUORT_AUTO_TEST_SUITE(twice)
QUORT_AUTO_TEST_CASE(same_name, ut::label("first")) { QUORT_CHECK(!s_false); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(after_twice, ut::depends_on("twice/same_name")) { std::cout << "after_twice runs" << std::endl; }

ut::test_suite* init_unit_test_suite(int, char*[])
{
    ut::test_suite* master = QUORT_TEST_SUITE("Odd paths");
    master->add(ut::ut_detail::make_test_case(ut::callback0<ut::ut_detail::unused>(&fails), "odd/name"));
    ut::test_suite* suite = QUORT_TEST_SUITE("a,b");
    suite->add(make_case("*star?", &passes));
    master->add(suite);
    master->add(make_case("back\\slash", &passes));
    return master;
}
