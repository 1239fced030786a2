// Registered units with labels, time limits, disabled units and a
// dependency, for selection and listing. The master suite is the default
// init's, named after the program: "decorated".
#include <quort/test/unit_test.hpp>

namespace ut = quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see that the checks always pass.
bool volatile s_false = false;

} // namespace

QUORT_AUTO_TEST_SUITE(net, ut::label("net"))

QUORT_AUTO_TEST_CASE(resolve) { QUORT_CHECK(!s_false); }

QUORT_AUTO_TEST_CASE(download, ut::label("slow"), ut::label("net"), ut::timeout(20)) { QUORT_CHECK(!s_false); }

QUORT_AUTO_TEST_CASE(flaky_upload, ut::disabled()) { QUORT_CHECK(s_false); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(legacy, ut::disabled())

QUORT_AUTO_TEST_CASE(old_format) { QUORT_CHECK(!s_false); }

QUORT_AUTO_TEST_CASE(older_format) { QUORT_CHECK(!s_false); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(smoke, ut::label("fast")) { QUORT_CHECK(!s_false); }

QUORT_AUTO_TEST_CASE(needs_download, ut::depends_on("net/download")) { QUORT_CHECK(!s_false); }
