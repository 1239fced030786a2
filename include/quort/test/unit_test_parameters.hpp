#ifndef QUORT_TEST_UNIT_TEST_PARAMETERS_HPP
#define QUORT_TEST_UNIT_TEST_PARAMETERS_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/levels_and_formats.hpp>
#include <quort/test/lexical_cast.hpp>

namespace quort {
namespace unit_test {
namespace runtime_config {

// Reads every parameter from the command line (name=value options, removed
// from argv once consumed) or else from the environment, where an empty
// variable counts as absent. A seed that is no number, or a --jobs or a
// --repeat that is no positive number, throws usage_error naming the option
// or variable.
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
// The JUnit file to write, as an absolute path, or empty for none.
const_string junit_file();
unit_test::color_output color_output();
// Each test case runs in a process of its own, forked from the program's
// right before it: --isolate=yes, or --jobs given.
bool isolate();
// How many of those processes run at once: --jobs, 1 when not given. A
// value that is neither a positive number nor auto makes init throw
// usage_error.
unsigned int jobs();
// No test case starts once one of the run has failed: --fail_fast=yes.
bool fail_fast();
// How many times the test cases run, each time a whole run: --repeat, 1 when
// not given. A value that is no positive number makes init throw
// usage_error.
unsigned int repeat();

// The patterns that select the units of a run; empty selects them all.
const_string test_filter();
// List the test cases the run would take instead of running them.
bool list_tests();
// Print the parameters and exit codes instead of running: --help, or -h or
// -? in a program without a test_main of its own.
bool show_help();
// The distributed runners' sharding protocol, as the environment gives it:
// TEST_TOTAL_SHARDS, TEST_SHARD_INDEX and TEST_SHARD_STATUS_FILE, unchecked
// (the status file as an absolute path).
const_string total_shards();
const_string shard_index();
const_string shard_status_file();

} // namespace runtime_config
} // namespace unit_test
} // namespace quort

#endif
