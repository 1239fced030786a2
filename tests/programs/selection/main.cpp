// A program that builds its own tree, chosen by its first argument:
//   (none)  - "Selection": suite "parsing" with two plain cases, one with a time limit and two
//             whose names hold every character a path escapes and those a shell or CMake treats
//             specially; suite "db" with "connect" and "query", which depends on "connect";
//             "flaky", which fails a check; "report", which depends on the suite "db"
//   passing - the same without "flaky"
//   seven   - "Seven": seven passing cases, some of them in nested suites
//   drawing - the same, each case drawing a number from rand()
#include <quort/test/unit_test.hpp>

#include <cstdlib>
#include <cstring>

using namespace quort::unit_test;

namespace {

// Volatile, so that the compiler cannot see that the checks always pass.
bool volatile s_false = false;

void passes() { QUORT_CHECK(!s_false); }

void fails() { QUORT_CHECK(s_false); }

void draws() { QUORT_CHECK(std::rand() >= 0); }

test_case* make_case(char const* name, void (*body)() = &passes)
{
    return new test_case(name, callback0<ut_detail::unused>(body));
}

test_suite* make_suite(char const* name, std::initializer_list<test_unit*> children)
{
    test_suite* suite = new test_suite(name);
    for (test_unit* child : children)
        suite->add(child);
    return suite;
}

test_suite* selection(bool with_failure)
{
    test_suite* parsing = new test_suite("parsing");
    parsing->add(make_case("empty_input"));
    parsing->add(make_case("huge_input"), 0, 30);
    parsing->add(make_case("a/b,c*d?e!f@g\\h"));
    parsing->add(make_case("blank 'single' \"double\" ;semi [bracket] $dollar"));

    test_case* connect = make_case("connect");
    test_case* query = make_case("query");
    query->depends_on(connect);
    test_suite* db = make_suite("db", {connect, query});

    test_case* report = make_case("report");
    report->depends_on(db);
    test_suite* master = make_suite("Selection", {parsing, db});
    if (with_failure)
        master->add(make_case("flaky", &fails));
    master->add(report);
    return master;
}

test_suite* seven(void (*body)())
{
    auto const named = [body](char const* name) { return make_case(name, body); };
    return make_suite("Seven", {make_suite("a", {named("one"), named("two"), named("three")}),
                                make_suite("b", {named("four"), make_suite("c", {named("five")})}), named("six"),
                                named("seven")});
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    char const* const mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "seven") == 0)
        return seven(&passes);
    if (std::strcmp(mode, "drawing") == 0)
        return seven(&draws);
    return selection(std::strcmp(mode, "passing") != 0);
}
