// The decorators of a QUORT_DECORATE on every case of a data or typed test
// case: expected failures, a disabled case, a precondition, a dependency on
// one sample, a time limit and labels. The master suite is named after the
// program: "data_decorated".
#include <quort/test/unit_test.hpp>

namespace data = quort::unit_test::data;
namespace ut = quort::unit_test;

QUORT_DECORATE(ut::expected_failures(1))
QUORT_DATA_TEST_CASE(tolerated, data::values(1, 2), n) { QUORT_CHECK_EQUAL(n, 1); }

QUORT_DECORATE(ut::disabled())
QUORT_DATA_TEST_CASE(switched_off, data::values(1, 2), n) { QUORT_CHECK(n < 0); }

QUORT_DECORATE(ut::precondition([] { return false; }))
QUORT_TEMPLATE_TEST_CASE(unrunnable, T, int, long) { QUORT_CHECK(sizeof(T) == 0); }

QUORT_DECORATE(ut::depends_on("tolerated/_1"))
QUORT_DATA_TEST_CASE(after_tolerated, data::values(3), n) { QUORT_CHECK_EQUAL(n, 3); }

QUORT_DECORATE(ut::timeout(7), ut::label("typed"))
QUORT_TEMPLATE_LIST_TEST_CASE(limited, T, ut::type_list<char, int>) { QUORT_CHECK(sizeof(T) >= 1); }
