/*
 * Builds a one-case tree by hand for init_unit_test_suite to return.
 */
#include <quort/test/unit_test.hpp>

namespace {
void passes() { QUORT_CHECK_EQUAL(1 + 1, 2); }
} // namespace

quort::unit_test::test_suite* init_unit_test_suite(int, char*[])
{
    using namespace quort::unit_test;
    test_suite* master = new test_suite("consumer");
    // Nothing here deletes the case after add.
    master->add(new test_case("passes", callback0<ut_detail::unused>(&passes)));
    return master;
}
