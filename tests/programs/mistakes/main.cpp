// Three passing cases, for the mistakes a person at the keyboard makes in
// the parameters: what is only warned about leaves the run as it was. The
// master suite is the default init's, named after the program: "mistakes".
#include <quort/test/unit_test.hpp>

namespace {

// Volatile, so that the compiler cannot see that the checks always pass.
bool volatile s_false = false;

} // namespace

QUORT_AUTO_TEST_SUITE(parse)

QUORT_AUTO_TEST_CASE(empty) { QUORT_CHECK(!s_false); }

QUORT_AUTO_TEST_CASE(nested) { QUORT_CHECK(!s_false); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(connect) { QUORT_CHECK(!s_false); }
