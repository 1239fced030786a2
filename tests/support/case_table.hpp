#ifndef QUORT_TESTS_SUPPORT_CASE_TABLE_HPP
#define QUORT_TESTS_SUPPORT_CASE_TABLE_HPP

#include <quort/test/callback.hpp>
#include <quort/test/unit_test_suite.hpp>

namespace quort_tests {

// One test case of a program's table of cases: its name, its body and its
// time limit (0 for none).
struct case_row {
    char const* name;
    void (*body)();
    unsigned time_limit;
};

// Adds the cases of the rows from first up to last to suite, in order.
inline void add_cases(quort::unit_test::test_suite* suite, case_row const* first, case_row const* last)
{
    for (case_row const* row = first; row != last; ++row)
        suite->add(new quort::unit_test::test_case(
                       row->name, quort::unit_test::callback0<quort::unit_test::ut_detail::unused>(row->body)),
                   0, row->time_limit);
}

} // namespace quort_tests

#endif
