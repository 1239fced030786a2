// A program that builds its own test tree: suites of test cases, one case
// that depends on another, and one with an expected failure. Link with
// quort::unit_test_framework, which supplies main; the program supplies
// init_unit_test_suite.
#include <quort/test/unit_test.hpp>

#include <string>

using namespace quort::unit_test;

namespace {

std::string s_config;

void load_config()
{
    s_config = "verbose=1";
    QUORT_REQUIRE(!s_config.empty());
}

void parse_config()
{
    // Runs only when load_config passed.
    QUORT_CHECK_EQUAL(s_config.substr(0, 7), "verbose");
}

void known_bug()
{
    // One failure is expected here until the bug is fixed, so the case passes.
    QUORT_CHECK_EQUAL(1 + 1, 3);
}

void arithmetic() { QUORT_CHECK_SMALL(0.1 + 0.2 - 0.3, 1e-12); }

test_case* make_case(char const* name, void (*body)())
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("Example tree");

    test_suite* config = new test_suite("config");
    test_case* load = make_case("load_config", &load_config);
    test_case* parse = make_case("parse_config", &parse_config);
    parse->depends_on(load);
    config->add(load);
    config->add(parse);

    test_suite* maths = new test_suite("maths");
    maths->add(make_case("known_bug", &known_bug), 1);
    maths->add(make_case("arithmetic", &arithmetic), 0, 5);

    master->add(config);
    master->add(maths);
    return master;
}
