// A negative time limit on a suite, as a build that does not warn of the
// conversion lets through: unsigned, it is far too long to arm.
#include <quort/test/unit_test.hpp>

namespace ut = quort::unit_test;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
QUORT_AUTO_TEST_SUITE(waits, ut::timeout(-1))
#pragma GCC diagnostic pop
QUORT_AUTO_TEST_CASE(a_while) { QUORT_ERROR("a case runs"); }
QUORT_AUTO_TEST_SUITE_END()
