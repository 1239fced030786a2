#include "config/help.hpp"

#include "foundation/build_info.hpp"

#include <ostream>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Kept in step with the parameter table of the README.
char const* const help_text = R"(

Every parameter is given on the command line or, failing that, in the
environment variable named after it. Words are case-insensitive; yes and no
are exact.

  --log_level=LEVEL            QUORT_TEST_LOG_LEVEL
      all (or success), test_suite, message, warning, error, cpp_exception,
      system_error, fatal_error, nothing; default: error
  --log_format=FORMAT          QUORT_TEST_LOG_FORMAT
      HRF (or CLF), XML; default: HRF
  --report_level=LEVEL         QUORT_TEST_REPORT_LEVEL
      confirm, short, detailed, no; default: confirm
  --report_format=FORMAT       QUORT_TEST_REPORT_FORMAT
      HRF, XML; default: HRF
  --output_format=FORMAT       QUORT_TEST_OUTPUT_FORMAT
      HRF, XML: the log's and the report's format at once; default: none
  --show_progress=yes          QUORT_TEST_SHOW_PROGRESS
      yes shows a progress bar; default: no bar
  --build_info=yes             QUORT_TEST_BUILD_INFO
      yes logs platform, compiler, library and version; default: off
  --catch_system_errors=no     QUORT_TEST_CATCH_SYSTEM_ERRORS
      no lets fatal signals through; default: caught
  --result_code=no             QUORT_TEST_RESULT_CODE
      no makes the program always exit with 0; default: on
  --random=SEED                QUORT_TEST_RANDOM
      0 the stored order, 1 a seed from the clock, any other number the
      seed; default: 0
  --filter=PATTERNS            QUORT_TEST_FILTER
      runs the test cases the comma-separated patterns select: a pattern
      matches a path (suite/case; in a name, \ before / , * ? ! @ \), * any
      run of characters, ? one character; a suite selects all it holds;
      @NAME selects a label; ! first excludes; default: every test case
  --list_tests[=json]          QUORT_TEST_LIST_TESTS=yes|json
      lists the test cases of the run, one per line, and runs none; json
      lists them as one JSON document, with the file and line of each;
      default: off
  --run_test=NAME              QUORT_TESTS_TO_RUN
      a name, available to test code; default: empty
  --save_pattern=yes           QUORT_TEST_SAVE_PATTERN
      yes, available to test code (output test streams); default: no
  --detect_memory_leak=N       QUORT_TEST_DETECT_MEMORY_LEAK
      a number; default: 1
  --junit=PATH                 QUORT_TEST_JUNIT
      writes the results as a JUnit XML file at PATH, failing both at
      Bazel's XML_OUTPUT_FILE; default: none
  --color_output=WHEN          QUORT_TEST_COLOR_OUTPUT
      yes, no or auto (any other word): colours the human-readable log and
      report, auto on terminals only; default: auto
  --isolate=yes                QUORT_TEST_ISOLATE
      yes runs each test case in a process of its own, so that a crash, an
      exit or a hang ends that case alone; default: no
  --jobs=N                     QUORT_TEST_JOBS
      runs up to N test cases at once (auto: one per processor), in N
      worker processes that each run case after case (with --isolate=yes,
      each case in a process of its own), with the output of a run one at
      a time; default: one at a time
  --help
      prints this text and runs nothing

Sharding, as distributed test runners set it in the environment:
  TEST_TOTAL_SHARDS=N, TEST_SHARD_INDEX=I (0 to N - 1)
      of the test cases in the run's order, case k runs in shard k mod N,
      with the cases it depends on; give every shard the same --random
  TEST_SHARD_STATUS_FILE=PATH
      created to tell the runner that the program shards

Exit codes:
  0    every test passed, or --result_code=no
  200  a test case failed otherwise (aborted by an exception, a signal or a
       time-out), or the tests could not run (a bad parameter, a framework
       error), or the JUnit file could not be written
  201  more checks failed than expected, or the tests were skipped
)";

} // namespace

void print_help(std::ostream& out, const_string program_path)
{
    const_string program_name = program_path;
    for (const_string::size_type i = program_path.size(); i > 0; --i)
        if (program_path[i - 1] == '/') {
            program_name = const_string(program_path.begin() + i, program_path.end());
            break;
        }
    out << "Quort.Test " << build_version() << ": a test program, " << program_name << '\n'
        << "Usage: " << program_name << " [--name=value]..." << help_text;
    out.flush();
}

void print_version(std::ostream& out) { out << "Quort.Test " << build_version() << std::endl; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
