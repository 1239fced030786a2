// The cases a project outside the library's tree hands to CTest: a tree
// built by hand, then registered cases with decorators, which join it.
#include <quort/test/unit_test.hpp>

#include <cstdlib>
#include <cstring>

using namespace quort::unit_test;
namespace ut = quort::unit_test;

namespace {

// Each test runs with the environment its PROPERTIES give it.
void passes()
{
    char const* const set = std::getenv("QUORT_DISCOVERY");
    QUORT_CHECK(set && std::strcmp(set, "1") == 0);
}

void fails() { QUORT_CHECK(std::getenv("QUORT_DISCOVERY") == nullptr); }

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* suite = new test_suite("suite");
    suite->add(make_case("passes", &passes));
    suite->add(make_case("fails", &fails));
    suite->add(make_case("limited", &passes), 0, 5);

    test_suite* master = new test_suite("Discovered");
    master->add(suite);
    master->add(make_case("odd name; with [brackets] \"quotes\" 'single' $HOME, a\\b", &passes));
    return master;
}

QUORT_AUTO_TEST_CASE(labelled, ut::label("fast"), ut::label("db")) { passes(); }

QUORT_AUTO_TEST_CASE(switched_off, ut::disabled()) { fails(); }
