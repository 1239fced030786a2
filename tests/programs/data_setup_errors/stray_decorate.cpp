// Decorators that no unit of their file follows would be lost: the program
// stops before any case runs.
#include <quort/test/unit_test.hpp>

QUORT_AUTO_TEST_CASE(runs_first) { QUORT_CHECK(true); }

QUORT_DECORATE(quort::unit_test::label("orphan"))
