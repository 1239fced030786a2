// A test program the usual way: test cases and suites declared where they
// are written, a fixture for the cases of a suite, a few decorators and a
// fixture for the whole run. Link with quort::unit_test_framework, which
// supplies main and, since this file defines no init_unit_test_suite, a
// master suite named after the program that holds every registered unit.
#include <quort/test/unit_test.hpp>

#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace ut = quort::unit_test;

namespace {

// Where the code under test reports what it skips.
std::ostream* s_diagnostics = &std::clog;

// The code under test: reads "key=value" lines.
std::map<std::string, std::string> parse(std::string const& text)
{
    std::map<std::string, std::string> entries;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::string::size_type const equals = line.find('=');
        if (equals == std::string::npos)
            *s_diagnostics << "skipped: " << line << '\n';
        else
            entries[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return entries;
}

// Built once before the first test case runs and destroyed after the last:
// the tests' output stays free of the diagnostics.
struct quiet_diagnostics {
    quiet_diagnostics() { s_diagnostics = &discarded; }
    ~quiet_diagnostics() { s_diagnostics = &std::clog; }

    std::ostringstream discarded;
};

// Every case of the suite "config" gets a fresh one, and reaches its members
// by name.
struct sample_config {
    std::map<std::string, std::string> entries = parse("verbose=1\nname=demo\n");
};

} // namespace

QUORT_GLOBAL_FIXTURE(quiet_diagnostics);

QUORT_AUTO_TEST_SUITE(parsing)

QUORT_AUTO_TEST_CASE(empty_text) { QUORT_CHECK(parse("").empty()); }

QUORT_AUTO_TEST_CASE(one_line) { QUORT_CHECK_EQUAL(parse("a=1")["a"], "1"); }

// A line without '=' is to become a key without a value; until it does, the
// one failure is expected and the case passes.
QUORT_AUTO_TEST_CASE(line_without_equals, ut::expected_failures(1)) { QUORT_CHECK_EQUAL(parse("oops").size(), 1u); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_FIXTURE_TEST_SUITE(config, sample_config, ut::timeout(10))

QUORT_AUTO_TEST_CASE(has_two_entries) { QUORT_CHECK_EQUAL(entries.size(), 2u); }

QUORT_AUTO_TEST_CASE(name_is_read, ut::depends_on("config/has_two_entries"))
{
    QUORT_REQUIRE(entries.count("name") == 1);
    QUORT_CHECK_EQUAL(entries["name"], "demo");
}

QUORT_AUTO_TEST_SUITE_END()
