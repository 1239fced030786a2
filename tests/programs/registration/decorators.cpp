// The third file: every decorator, on cases and on suites. The cases read
// their own settings back where nothing else shows them.
#include <quort/test/unit_test.hpp>

#include <string>
#include <vector>

namespace ut = quort::unit_test;

namespace {

std::vector<std::string> labels_of_this_case() { return ut::framework::current_test_case().labels; }

unsigned timeout_of_this_case() { return ut::framework::current_test_case().timeout; }

// Volatile, so that the compiler cannot see which checks fail.
bool volatile s_false = false;

} // namespace

QUORT_AUTO_TEST_SUITE(decorated, ut::timeout(30), ut::label("slow"))

QUORT_AUTO_TEST_CASE(takes_the_suite_defaults)
{
    QUORT_CHECK_EQUAL(timeout_of_this_case(), 30u);
    QUORT_CHECK(labels_of_this_case() == std::vector<std::string>{"slow"});
}

QUORT_AUTO_TEST_CASE(own_settings, ut::label("fast"), ut::timeout(5), ut::label("parser"))
{
    QUORT_CHECK_EQUAL(timeout_of_this_case(), 5u);
    QUORT_CHECK(labels_of_this_case() == (std::vector<std::string>{"fast", "parser"}));
}

QUORT_AUTO_TEST_CASE(known_bug, ut::expected_failures(1)) { QUORT_CHECK_EQUAL(1 + 1, 3); }

QUORT_AUTO_TEST_CASE(fails) { QUORT_CHECK(s_false); }

QUORT_AUTO_TEST_CASE(after_known_bug, ut::depends_on("decorated/known_bug")) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_CASE(after_failure, ut::depends_on("decorated/fails")) { QUORT_ERROR("runs after a failure"); }

QUORT_AUTO_TEST_CASE(not_yet, ut::disabled()) { QUORT_ERROR("a disabled case runs"); }

QUORT_AUTO_TEST_SUITE(switched_off, ut::disabled())
QUORT_AUTO_TEST_CASE(inside_a_disabled_suite) { QUORT_ERROR("a case of a disabled suite runs"); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(after_a_suite, ut::depends_on("tables")) { QUORT_CHECK(true); }
