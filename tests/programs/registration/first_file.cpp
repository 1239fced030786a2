// The first file of a program of three that registers its tests at
// namespace scope and lets the library supply init_unit_test_suite: cases at
// the top level and in named and unnamed namespaces, nested suites, a suite
// opened twice in this file and again in the second, and two global
// fixtures.
#include <quort/test/unit_test.hpp>

#include <iostream>
#include <string>

namespace {

struct run_trace {
    run_trace() { std::cout << "global fixture run_trace built" << std::endl; }
    ~run_trace() { std::cout << "global fixture run_trace destroyed" << std::endl; }
};

struct second_trace {
    second_trace() { std::cout << "global fixture second_trace built" << std::endl; }
    ~second_trace() { std::cout << "global fixture second_trace destroyed" << std::endl; }
};

} // namespace

QUORT_GLOBAL_FIXTURE(run_trace);
QUORT_GLOBAL_FIXTURE(second_trace);

QUORT_AUTO_TEST_CASE(top_level) { QUORT_CHECK(std::string("ab").size() == 2); }

QUORT_AUTO_TEST_SUITE(parsing)

QUORT_AUTO_TEST_CASE(empty_input) { QUORT_CHECK(std::string().empty()); }

QUORT_AUTO_TEST_SUITE(numbers)
QUORT_AUTO_TEST_CASE(integer) { QUORT_CHECK_EQUAL(std::stoi("42"), 42); }
QUORT_AUTO_TEST_CASE(negative) { QUORT_CHECK_EQUAL(std::stoi("-7"), 7); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE_END()

namespace named_space {
QUORT_AUTO_TEST_CASE(in_named_namespace) { QUORT_CHECK(true); }
} // namespace named_space

namespace {
QUORT_AUTO_TEST_CASE(in_unnamed_namespace) { QUORT_CHECK(true); }
} // namespace

QUORT_AUTO_TEST_SUITE(parsing)
QUORT_AUTO_TEST_CASE(reopened_in_this_file) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE_END()
