#ifndef QUORT_TEST_SRC_RUNNING_LIBRARY_CHECK_FILE_HPP
#define QUORT_TEST_SRC_RUNNING_LIBRARY_CHECK_FILE_HPP

namespace quort {
namespace unit_test {
namespace ut_detail {

// The components whose own checks and messages reach the log.
enum class library_component { framework, output_test_stream, results_collector, test_main, unit_test_log };

// The file name that the entries of a component's own checks carry. These
// names are texts of the output, not paths: they stay as they are wherever
// the sources live. The name lives as long as the program.
char const* library_check_file(library_component component);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
