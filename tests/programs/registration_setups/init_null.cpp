// An init_unit_test_suite that fails a check and then builds no tree: the
// check is still logged, though no run starts.
#include <quort/test/unit_test.hpp>

quort::unit_test::test_suite* init_unit_test_suite(int, char*[])
{
    QUORT_CHECK_EQUAL(2 * 2, 5);
    return nullptr;
}
