#ifndef QUORT_TEST_SRC_JUNIT_REPORT_HPP
#define QUORT_TEST_SRC_JUNIT_REPORT_HPP

#include <quort/test/basic_cstring.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Registers the observer that writes the run as a JUnit XML file at path,
// once the outermost run has finished, or from a fatal signal that ends the
// program during the run. Called by the framework's initialisation after
// the built-in observers, before init_unit_test_suite, with a path that is
// not empty. Unless the program only lists its tests, the path is then
// replaced by a provisional document, its root named name_so_far, whose one
// case, "run", is an error: until the run's own end writes the results, the
// file reads as a failure, however the program ends. Throws usage_error
// when the path is the program's redirected standard output or error.
void start_junit_report(const_string path, const_string name_so_far);

// Names the provisional document after the master suite, once it exists.
void name_junit_report(const_string master_suite_name);

// True when a JUnit file was asked for and could not be written.
bool junit_report_lost();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
