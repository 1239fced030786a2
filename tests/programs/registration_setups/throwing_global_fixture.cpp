// The second of three global fixtures throws while it is built: the first is
// destroyed again, the third is never built, and no test case runs.
#include <quort/test/unit_test.hpp>

#include <iostream>
#include <stdexcept>

namespace {

struct first_fixture {
    first_fixture() { std::cout << "first_fixture built" << std::endl; }
    ~first_fixture() { std::cout << "first_fixture destroyed" << std::endl; }
};

struct failing_fixture {
    failing_fixture() { throw std::runtime_error("no log directory"); }
};

struct third_fixture {
    third_fixture() { std::cout << "third_fixture built" << std::endl; }
};

} // namespace

QUORT_GLOBAL_FIXTURE(first_fixture);
QUORT_GLOBAL_FIXTURE(failing_fixture);
QUORT_GLOBAL_FIXTURE(third_fixture);

QUORT_AUTO_TEST_CASE(never_runs) { QUORT_ERROR("a case runs"); }
