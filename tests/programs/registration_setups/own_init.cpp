// A program that builds its own tree with the helpers for hand-built trees,
// from functions given in every form, and registers units too, which join
// its master suite after what it built. Two cases have no body: each fails
// alone and the run goes on.
#include <quort/test/unit_test.hpp>

using namespace quort::unit_test;

namespace {

void by_name() { QUORT_CHECK(true); }

void by_address() { QUORT_CHECK(true); }

} // namespace

QUORT_AUTO_TEST_CASE(registered) { QUORT_CHECK(true); }

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = QUORT_TEST_SUITE("Own tree");
    test_suite* hand_built = QUORT_TEST_SUITE("hand built");
    hand_built->add(QUORT_TEST_CASE(by_name));
    hand_built->add(QUORT_TEST_CASE(&by_address));
    hand_built->add(new test_case("function name", callback0<ut_detail::unused>(by_name)));
    hand_built->add(new test_case("empty callback", callback0<ut_detail::unused>()));
    void (*const no_function)() = nullptr;
    hand_built->add(new test_case("null function pointer", callback0<ut_detail::unused>(no_function)));
    hand_built->add(new test_case("after the empty ones", callback0<ut_detail::unused>(&by_address)));
    master->add(hand_built);
    return master;
}
