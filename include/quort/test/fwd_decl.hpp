#ifndef QUORT_TEST_FWD_DECL_HPP
#define QUORT_TEST_FWD_DECL_HPP

#include <cstdint>

namespace quort {

class execution_exception;
class execution_monitor;

namespace unit_test {

// Suites get ids 1..0xFEFF and test cases 0x10000..0xFFFFFFFD, so an id
// below 0x10000 always names a suite.
using unit_id = std::uint32_t;
constexpr unit_id invalid_unit_id = 0xFFFFFFFFu;

// Counts of test cases, assertions and failures; arithmetic wraps.
using counter_type = std::uint32_t;

enum test_unit_type { case_unit = 0x01, suite_unit = 0x10, any_unit = 0x11 };

class test_unit;
class test_case;
class test_suite;
class test_unit_generator;
class test_tree_visitor;
class test_observer;
class test_results;

} // namespace unit_test
} // namespace quort

#endif
