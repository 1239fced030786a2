// A program of 20,000 test cases, 200 suites of 100, built at start-up:
// every seventh case has a time limit, every tenth a label with a blank, and
// each the place where it was made, which the discovery reads too.
#include <quort/test/unit_test.hpp>

#include <string>

namespace ut = quort::unit_test;

namespace {
void passes() {}
} // namespace

ut::test_suite* init_unit_test_suite(int, char*[])
{
    ut::test_suite* master = new ut::test_suite("Many");
    for (int s = 0; s < 200; ++s) {
        ut::test_suite* suite = new ut::test_suite(("suite_" + std::to_string(s)).c_str());
        for (int c = 0; c < 100; ++c) {
            std::string const name = "case_" + std::to_string(c);
            ut::test_case* tc =
                ut::ut_detail::make_test_case(ut::callback0<ut::ut_detail::unused>(&passes), name.c_str());
            if (c % 10 == 0)
                tc->labels.push_back("slow lane");
            suite->add(tc, 0, c % 7 == 0 ? 30 : 0);
        }
        master->add(suite);
    }
    return master;
}
