/*
 * One self-registering case whose check is constant, so it passes.
 */
#include <quort/test/unit_test.hpp>

QUORT_AUTO_TEST_CASE(passes) { QUORT_CHECK(true); }
