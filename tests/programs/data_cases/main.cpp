// Data test cases over each kind of data: the helpers' values, zip, product,
// range and generate, a vector, an array and a variable holding a braced
// list; with a fixture, with decorators, and inside a suite. The master
// suite is the default init's, named after the program: "data_cases".
#include <quort/test/unit_test.hpp>

#include <string>
#include <utility>
#include <vector>

namespace data = quort::unit_test::data;
namespace ut = quort::unit_test;

namespace {

std::vector<int> const s_sizes{1, 2, 3};
int const s_primes[] = {2, 3, 5};
auto const s_listed = {10, 20};

bool is_number(std::string const& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

struct offset_fixture {
    int base = 10;
};

} // namespace

QUORT_DATA_TEST_CASE(parse_numbers, data::values("7", "42", "x1", "300"), text) { QUORT_CHECK(is_number(text)); }

QUORT_DATA_TEST_CASE(over_vector, s_sizes, size) { QUORT_CHECK_EQUAL(size % 2, 1); }

QUORT_DATA_TEST_CASE(over_array, s_primes, prime) { QUORT_WARN(prime < 5); }

QUORT_DATA_TEST_CASE(over_list, s_listed, n) { QUORT_CHECK(n < 20); }

QUORT_DATA_TEST_CASE(lengths, data::zip(data::values("a", "abc"), data::values(1, 2)), word, length)
{
    QUORT_CHECK_EQUAL(static_cast<int>(std::string(word).size()), length);
}

QUORT_DATA_TEST_CASE(grid, data::product(data::values(0, 1), data::values('a', 'b')), row, column)
{
    QUORT_CHECK(row == 0 || column == 'a');
}

QUORT_DATA_TEST_CASE(steps, data::range(0, 10, 4), step)
{
    QUORT_CHECK_MESSAGE(step < 8, "step " << step << " is too far");
}

QUORT_DATA_TEST_CASE(squares, data::generate(4, [](int i) { return i * i; }), square) { QUORT_REQUIRE(square < 9); }

QUORT_DATA_TEST_CASE_F(offset_fixture, shifted, data::values(1, 2), n) { QUORT_CHECK_EQUAL(base + n, 11); }

QUORT_DECORATE(ut::label("slow"), ut::timeout(5))
QUORT_DATA_TEST_CASE(slow_values, data::values(1, 2), n) { QUORT_CHECK(n > 0); }

QUORT_DECORATE(ut::label("grouped"))
QUORT_AUTO_TEST_SUITE(nested)

QUORT_DATA_TEST_CASE(pairs, data::values(std::pair{1, "one"}, std::pair{2, "two"}), number, name)
{
    QUORT_CHECK_EQUAL(std::string(name).size(), 3u);
    QUORT_CHECK(number > 0);
}

QUORT_AUTO_TEST_SUITE_END()
