// Six passing cases, "one" to "six", each writing its name as a message, so
// that the log shows the run order, and a global fixture that writes a
// message when it is built and when it is destroyed. The master suite is
// named after the program: "repeat_rounds".
#include <quort/test/unit_test.hpp>

namespace {

struct session {
    session() { QUORT_MESSAGE("session opened"); }
    ~session() { QUORT_MESSAGE("session closed"); }
};

} // namespace

QUORT_GLOBAL_FIXTURE(session);

QUORT_AUTO_TEST_CASE(one) { QUORT_MESSAGE("one"); }
QUORT_AUTO_TEST_CASE(two) { QUORT_MESSAGE("two"); }
QUORT_AUTO_TEST_CASE(three) { QUORT_MESSAGE("three"); }
QUORT_AUTO_TEST_CASE(four) { QUORT_MESSAGE("four"); }
QUORT_AUTO_TEST_CASE(five) { QUORT_MESSAGE("five"); }
QUORT_AUTO_TEST_CASE(six) { QUORT_MESSAGE("six"); }
