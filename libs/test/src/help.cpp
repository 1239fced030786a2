/*
 * Prints the command-line help as plain text. The parameters come from a static table that one
 * loop formats, while the usage line, the sharding variables and the exit codes are fixed text
 * around it. A new parameter needs just a new row, but a change to sharding or exit codes means
 * editing the literals in print_help.
 */
#include "detail/help.hpp"

#include <ostream>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// One row of the help text. Its fields must not be null, since the printing code looks at the
// first character of some of them; an absent part is an empty string.
struct parameter_help {
    char const* option;
    // Empty when the option has no variable, as for --help; the environment note is then dropped.
    // It may carry a value, as in QUORT_TEST_LIST_TESTS=yes.
    char const* variable;
    char const* values;
    // Free text as well as a literal value, such as "no bar" or "every test case". When empty, the
    // default is left out.
    char const* default_value;
};

// Kept in step with the parameter table of the README.
parameter_help const parameters[] = {
    {"--log_level=LEVEL", "QUORT_TEST_LOG_LEVEL",
     "all (or success), test_suite, message, warning, error, cpp_exception, system_error, fatal_error, nothing",
     "error"},
    {"--log_format=FORMAT", "QUORT_TEST_LOG_FORMAT", "HRF (or CLF), XML", "HRF"},
    {"--report_level=LEVEL", "QUORT_TEST_REPORT_LEVEL", "confirm, short, detailed, no", "confirm"},
    {"--report_format=FORMAT", "QUORT_TEST_REPORT_FORMAT", "HRF, XML", "HRF"},
    {"--output_format=FORMAT", "QUORT_TEST_OUTPUT_FORMAT", "HRF, XML: the log's and the report's format at once",
     "none"},
    {"--show_progress=yes", "QUORT_TEST_SHOW_PROGRESS", "yes shows a progress bar", "no bar"},
    {"--build_info=yes", "QUORT_TEST_BUILD_INFO", "yes logs platform, compiler, library and version", "off"},
    {"--catch_system_errors=no", "QUORT_TEST_CATCH_SYSTEM_ERRORS", "no lets fatal signals through", "caught"},
    {"--result_code=no", "QUORT_TEST_RESULT_CODE", "no makes the program always exit 0", "on"},
    {"--random=SEED", "QUORT_TEST_RANDOM", "0 the stored order, 1 a seed from the clock, any other number the seed",
     "0"},
    {"--filter=PATTERNS", "QUORT_TEST_FILTER",
     "comma-separated patterns over test paths (suite/case): * any run of characters, ? one character, "
     "@NAME a label, ! first excludes; \\ before / , * ? ! @ \\ in a name",
     "every test case"},
    {"--list_tests", "QUORT_TEST_LIST_TESTS=yes", "lists the test cases of the run, one per line, and runs none",
     "off"},
    {"--run_test=NAME", "QUORT_TESTS_TO_RUN", "a name, available to test code", "empty"},
    {"--save_pattern=yes", "QUORT_TEST_SAVE_PATTERN", "yes, available to test code (output test streams)", "no"},
    {"--detect_memory_leak=N", "QUORT_TEST_DETECT_MEMORY_LEAK", "a number", "1"},
    {"--help", "", "prints this text and runs nothing", ""},
};

} // namespace

void print_help(std::ostream& out, const_string program_name)
{
    out << "Usage: " << program_name
        << " [--name=value]...\n"
           "\n"
           "Every parameter is given on the command line or, failing that, in its\n"
           "environment variable. Words are case-insensitive; yes and no are exact.\n"
           "\n";
    // A row takes two lines. For the seed they begin with "--random=SEED  (environment:
    // QUORT_TEST_RANDOM)" and, indented below, its values, ending in "; default: 0".
    for (parameter_help const& p : parameters) {
        out << "  " << p.option;
        if (*p.variable)
            out << "  (environment: " << p.variable << ")";
        out << "\n      " << p.values;
        if (*p.default_value)
            out << "; default: " << p.default_value;
        out << "\n";
    }
    // These variables have no command-line form, so they stand apart from the table. By the rule
    // stated here, with three shards case 4 runs in shard 1, as 4 mod 3 is 1.
    out << "\n"
           "Sharding, as distributed test runners ask for it in the environment:\n"
           "  TEST_TOTAL_SHARDS=N and TEST_SHARD_INDEX=I (0 to N - 1)\n"
           "      of the test cases in the run's order, case k runs in shard k mod N;\n"
           "      give every shard the same --random seed\n"
           "  TEST_SHARD_STATUS_FILE=PATH\n"
           "      created to tell the runner that the program shards\n"
           "\n"
           "Exit codes:\n"
           "  0    every test passed (or --result_code=no)\n"
           "  200  a test case failed otherwise (aborted, an exception, a signal, a time-out),\n"
           "       or the program could not run its tests (a bad parameter, a framework error)\n"
           "  201  more checks failed than expected, or the tests were skipped\n";
    // Pushes the text out at once, so that it does not depend on how the program ends after
    // printing it.
    out.flush();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
