// A program that builds its own tree, chosen by its first argument:
//   fail - a message, a warning, an error, a critical failure and an
//          exception, one case each
//   pass - one case that passes
#include <quort/test/unit_test.hpp>

#include <cstring>
#include <stdexcept>

using namespace quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see how the checks come out.
int volatile s_one = 1;

void says() { QUORT_MESSAGE("hello"); }
void warns() { QUORT_WARN(s_one == 2); }
void fails() { QUORT_CHECK(s_one == 2); }
void stops() { QUORT_REQUIRE(s_one == 2); }
void throws() { throw std::runtime_error("thrown"); }
void passes() { QUORT_CHECK(s_one == 1); }

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    test_suite* master = new test_suite("Colour");
    if (argc > 1 && std::strcmp(argv[1], "fail") == 0) {
        master->add(make_case("says", &says));
        master->add(make_case("warns", &warns));
        master->add(make_case("fails", &fails));
        master->add(make_case("stops", &stops));
        master->add(make_case("throws", &throws));
    } else if (argc > 1 && std::strcmp(argv[1], "pass") == 0) {
        master->add(make_case("passes", &passes));
    } else {
        return nullptr;
    }
    return master;
}
