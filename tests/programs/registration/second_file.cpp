// The second file: the suite "parsing" of the first file again, a case
// named like one of another suite, and fixtures for a suite and for cases.
#include <quort/test/unit_test.hpp>

#include <iostream>
#include <vector>

QUORT_AUTO_TEST_SUITE(parsing)
QUORT_AUTO_TEST_CASE(from_second_file) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE(numbers)
QUORT_AUTO_TEST_CASE(empty_input) { QUORT_CHECK(true); }
QUORT_AUTO_TEST_SUITE_END()
QUORT_AUTO_TEST_SUITE_END()

namespace {

struct table {
    table() : rows{1, 2, 3} { std::cout << "table built" << std::endl; }
    ~table() { std::cout << "table destroyed" << std::endl; }

    std::vector<int> rows;
};

struct counter {
    int count = 0;
};

} // namespace

QUORT_FIXTURE_TEST_SUITE(tables, table)
QUORT_AUTO_TEST_CASE(has_three_rows)
{
    QUORT_CHECK_EQUAL(rows.size(), 3u);
    rows.push_back(4);
}
QUORT_AUTO_TEST_CASE(gets_a_fresh_table) { QUORT_CHECK_EQUAL(rows.size(), 3u); }
QUORT_FIXTURE_TEST_CASE(own_fixture, counter) { QUORT_CHECK_EQUAL(++count, 1); }
QUORT_AUTO_TEST_SUITE_END()

QUORT_FIXTURE_TEST_CASE(table_at_the_top, table) { QUORT_CHECK_EQUAL(rows.back(), 3); }
