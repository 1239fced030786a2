// Data and typed test cases, skipping at run time and the context of a
// failure. Some checks fail on purpose, to show what a failure prints; the
// README quotes this program's output.
#include <quort/test/unit_test.hpp>

#include <map>
#include <string>
#include <vector>

namespace data = quort::unit_test::data;
namespace ut = quort::unit_test;

namespace {

// A decimal number, or -1 when the text is not one.
int parse_number(std::string const& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(text);
}

// These stand in for probes of the machine the tests run on.
bool has_gpu() { return false; }
bool online() { return false; }

} // namespace

// A test case per value: parse_numbers/_0 to parse_numbers/_3.
QUORT_DATA_TEST_CASE(parse_numbers, data::values("7", "42", "x1", "300"), text)
{
    QUORT_CHECK(parse_number(text) >= 0);
}

// With several variables, each sample's values in order.
QUORT_DATA_TEST_CASE(sums, data::zip(data::values(1, 2, 3), data::values(1, 2, 3), data::values(2, 4, 7)), a, b, sum)
{
    QUORT_CHECK_EQUAL(a + b, sum);
}

// Every combination, decorated: each of the four cases is labelled.
QUORT_DECORATE(ut::label("slow"))
QUORT_DATA_TEST_CASE(powers, data::product(data::range(1, 3), data::values(2, 3)), base, exponent)
{
    int power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= base;
    QUORT_CHECK(power >= base);
}

// A test case per type, named as the type is written.
QUORT_TEMPLATE_TEST_CASE(starts_empty, T, std::string, std::vector<int>, (std::map<int, int>))
{
    QUORT_CHECK(T().empty());
}

using numbers = ut::type_list<int, double>;
QUORT_TEMPLATE_LIST_TEST_CASE(divides, T, numbers) { QUORT_CHECK_EQUAL(T(3) / T(2) * T(2), T(3)); }

// Skipped before it runs, and from inside once it runs.
QUORT_AUTO_TEST_CASE(renders, ut::precondition(has_gpu)) { QUORT_CHECK(has_gpu()); }

QUORT_AUTO_TEST_CASE(downloads)
{
    if (!online())
        QUORT_SKIP("no network here");
    QUORT_CHECK(online());
}

// What the test was doing when a check failed.
QUORT_AUTO_TEST_CASE(table_is_even)
{
    std::vector<std::vector<int>> const rows{{2, 4}, {6, 7}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QUORT_INFO("row " << r);
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            QUORT_CONTEXT("column " << c) QUORT_CHECK(rows[r][c] % 2 == 0);
    }
}
