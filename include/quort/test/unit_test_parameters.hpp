#ifndef QUORT_TEST_UNIT_TEST_PARAMETERS_HPP
#define QUORT_TEST_UNIT_TEST_PARAMETERS_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/levels_and_formats.hpp>
#include <quort/test/lexical_cast.hpp>

namespace quort {
namespace unit_test {
namespace runtime_config {

// Reads every parameter from the command line (name=value options, removed
// from argv once consumed) or else from the environment. A random seed that
// is no number throws bad_lexical_cast.
void init(int* argc, char** argv);

unit_test::log_level log_level();
bool no_result_code();
unit_test::report_level report_level();
const_string test_to_run();
bool save_pattern();
bool show_progress();
bool show_build_info();
bool catch_sys_errors();
output_format report_format();
output_format log_format();
long detect_memory_leak();
unsigned int random_seed();

} // namespace runtime_config
} // namespace unit_test
} // namespace quort

#endif
