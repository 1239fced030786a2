#ifndef QUORT_TEST_EXIT_CODES_HPP
#define QUORT_TEST_EXIT_CODES_HPP

namespace quort {

// The exit codes of a test program, and the result codes of test units.
constexpr int exit_success = 0;
constexpr int exit_execution_failure = 200;
constexpr int exit_assertion_failure = 201;

} // namespace quort

#endif
