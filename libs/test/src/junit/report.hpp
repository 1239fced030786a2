#ifndef QUORT_TEST_SRC_JUNIT_REPORT_HPP
#define QUORT_TEST_SRC_JUNIT_REPORT_HPP

#include <quort/test/basic_cstring.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Registers the observer that writes the run as a JUnit XML file at path,
// once the outermost run has finished, or from a fatal signal that ends the
// program during the run. Called by the framework's initialisation after
// the built-in observers, with a path that is not empty.
void start_junit_report(const_string path);

// True when a JUnit file was asked for and could not be written.
bool junit_report_lost();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
