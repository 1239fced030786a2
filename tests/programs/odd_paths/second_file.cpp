// The second file: the path "twice/same_name" again, for a case labelled
// "second", which fails.
#include <quort/test/unit_test.hpp>

QUORT_AUTO_TEST_SUITE(twice)
QUORT_AUTO_TEST_CASE(same_name, quort::unit_test::label("second")) { QUORT_ERROR("the second same_name fails"); }
QUORT_AUTO_TEST_SUITE_END()
