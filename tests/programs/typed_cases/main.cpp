// Typed test cases: five types written in the macro, one of them a template
// with a comma; a class template as the fixture and a plain class; a type
// list declared once. The master suite is named after the program:
// "typed_cases".
#include <quort/test/unit_test.hpp>

#include <map>
#include <string>
#include <utility>

namespace ut = quort::unit_test;

namespace {

template <typename T>
struct held {
    T value{};
};

struct counter_fixture {
    int count = 1;
};

using numeric = ut::type_list<int, long, double>;

} // namespace

QUORT_TEMPLATE_TEST_CASE(sizes, T, char, int, std::string, (std::map<int, int>), (std::pair<char, bool>))
{
    QUORT_CHECK(sizeof(T) <= sizeof(long));
}

QUORT_TEMPLATE_TEST_CASE_F(held, starts_empty, T, int, std::string, (std::map<int, int>))
{
    QUORT_CHECK(this->value == T());
}

QUORT_DECORATE(ut::label("counting"))
QUORT_TEMPLATE_TEST_CASE_F(counter_fixture, counts, T, short, unsigned) { QUORT_CHECK_EQUAL(T(count + 1), T(2)); }

QUORT_TEMPLATE_LIST_TEST_CASE(halves, T, numeric) { QUORT_CHECK_EQUAL(T(3) / T(2) * T(2), T(3)); }
