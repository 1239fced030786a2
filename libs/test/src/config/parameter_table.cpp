/*
 * Holds the fixed text and names behind the program's parameters and exit codes, and gives access
 * to them. Reading a parameter starts here: read_parameter looks up the row with entry_of,
 * compares its option with argv, and failing that asks the environment for its variable. The same
 * rows supply the wording of messages, as when init reports an option without its value through
 * written_form. The rows are found by position, so the table has to keep the order of the
 * parameter enumeration. Both tables are constants made of literals and pointers to literals, so
 * they need no set-up call and nothing has to be freed.
 */
#include "config/parameter_table.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

using p = parameter;

// The README's table of parameters is checked against this one, option,
// variable and default.
parameter_entry const entries[] = {
    {p::log_level, "--log_level", "QUORT_TEST_LOG_LEVEL", "LEVEL",
     "all (or success), test_suite, message, warning, error, cpp_exception, system_error, fatal_error, nothing",
     "error"},
    {p::log_format, "--log_format", "QUORT_TEST_LOG_FORMAT", "FORMAT", "HRF (or CLF), XML, TAP", "HRF"},
    {p::report_level, "--report_level", "QUORT_TEST_REPORT_LEVEL", "LEVEL", "confirm, short, detailed, no", "confirm"},
    {p::report_format, "--report_format", "QUORT_TEST_REPORT_FORMAT", "FORMAT", "HRF (or CLF), XML", "HRF"},
    {p::output_format, "--output_format", "QUORT_TEST_OUTPUT_FORMAT", "FORMAT",
     "HRF (or CLF), XML, TAP: the log's and the report's format at once (TAP: the report's is HRF)", "none"},
    {p::show_progress, "--show_progress", "QUORT_TEST_SHOW_PROGRESS", "yes", "yes shows a progress bar", "no bar"},
    {p::build_info, "--build_info", "QUORT_TEST_BUILD_INFO", "yes", "yes logs platform, compiler, library and version",
     "off"},
    {p::catch_system_errors, "--catch_system_errors", "QUORT_TEST_CATCH_SYSTEM_ERRORS", "no",
     "no lets fatal signals through", "caught"},
    {p::result_code, "--result_code", "QUORT_TEST_RESULT_CODE", "no", "no makes the program always exit with 0", "on"},
    {p::random, "--random", "QUORT_TEST_RANDOM", "SEED",
     "0 the stored order, 1 a seed from the clock, any other number up to 4294967295 the seed", "0"},
    {p::filter, "--filter", "QUORT_TEST_FILTER", "PATTERNS",
     "runs the test cases the comma-separated patterns select: a pattern matches a path (suite/case; in a name, "
     "\\ before / , * ? ! @ \\), * any run of characters, ? one character; a suite selects all it holds; @NAME "
     "selects a label; ! first excludes; failing both, Bazel's TESTBRIDGE_TEST_ONLY",
     "every test case"},
    {p::list_tests, "--list_tests", "QUORT_TEST_LIST_TESTS", "[=json]",
     "the option alone or =yes, the variable yes: lists the test cases of the run, one per line, and runs none; "
     "json lists them as one JSON document, with the file and line of each",
     "off"},
    {p::run_test, "--run_test", "QUORT_TESTS_TO_RUN", "NAME", "a name, available to test code", "empty"},
    {p::save_pattern, "--save_pattern", "QUORT_TEST_SAVE_PATTERN", "yes",
     "yes, available to test code (output test streams)", "no"},
    {p::detect_memory_leak, "--detect_memory_leak", "QUORT_TEST_DETECT_MEMORY_LEAK", "N",
     "a number, accepted and without effect: the library looks for no memory leaks", "1"},
    {p::junit, "--junit", "QUORT_TEST_JUNIT", "PATH",
     "writes the results as a JUnit XML file at PATH, from the directory the program starts in; failing both, "
     "at Bazel's XML_OUTPUT_FILE",
     "none"},
    {p::color_output, "--color_output", "QUORT_TEST_COLOR_OUTPUT", "WHEN",
     "yes, no or auto (any other word): colours the human-readable log and report, auto on terminals only", "auto"},
    {p::isolate, "--isolate", "QUORT_TEST_ISOLATE", "yes",
     "yes runs each test case in a process of its own, so that a crash, an exit or a hang ends that case alone", "no"},
    {p::jobs, "--jobs", "QUORT_TEST_JOBS", "N",
     "runs up to N test cases at once (auto: one per processor), each in a process of its own, with the output "
     "of a run one at a time",
     "one at a time"},
    {p::ctest_skips, "--ctest_skips", "QUORT_TEST_CTEST_SKIPS", "yes",
     "yes writes to standard output, once the run is over, a line for each test case that ended skipped, "
     "Quort.Test: test case \"PATH\" was skipped, for CTest's SKIP_REGULAR_EXPRESSION",
     "no"},
    {p::fail_fast, "--fail_fast", "QUORT_TEST_FAIL_FAST", "yes",
     "yes starts no test case once one has failed (one that skipped itself or met its expected failures has "
     "not), and counts the rest skipped; under --jobs the cases already running finish",
     "no"},
    {p::repeat, "--repeat", "QUORT_TEST_REPEAT", "N",
     "runs the test cases N times, each time a whole run with its global fixtures and its log, and stops after "
     "the first that fails; the report, the JUnit file and the exit code are the last one's; under --random "
     "each time shuffles with a seed of its own, which it logs",
     "once"},
    {p::help, "--help", nullptr, nullptr, "prints this text and runs nothing; -h and -? do the same", nullptr},
    {p::version, "--version", nullptr, nullptr, "prints the library's version and runs nothing", nullptr},
    {p::bazel_filter, nullptr, "TESTBRIDGE_TEST_ONLY", "PATTERNS",
     "Bazel's --test_filter, the filter when no other gives one; one that selects no test case of this program "
     "is a warning, and the program runs none and exits with 0",
     nullptr},
    {p::bazel_xml_output_file, nullptr, "XML_OUTPUT_FILE", "PATH",
     "Bazel's place for the results, the JUnit file when no other is given", nullptr},
    {p::premature_exit_file, nullptr, "TEST_PREMATURE_EXIT_FILE", "PATH",
     "created at the start and removed when the program returns, so that a program that ends on the way is taken "
     "for one that failed",
     nullptr},
    {p::total_shards, nullptr, "TEST_TOTAL_SHARDS", "N",
     "how many shards: of the test cases in the run's order, case k runs in shard k mod N, with the cases it "
     "depends on; give every shard the same --random",
     nullptr},
    {p::shard_index, nullptr, "TEST_SHARD_INDEX", "I", "the shard this program runs, 0 to N - 1", nullptr},
    {p::shard_status_file, nullptr, "TEST_SHARD_STATUS_FILE", "PATH",
     "created to tell the runner that the program shards", nullptr},
    {p::no_color, nullptr, "NO_COLOR", "TEXT", "any text but the empty one turns auto colours off", nullptr},
    {p::term, nullptr, "TERM", "dumb", "dumb turns auto colours off", nullptr},
};

// Descriptive text only: no exit code is set from these rows, so a change to what the program
// returns has to be repeated here by hand. The rows are handed out in the order written.
exit_code_entry const exit_codes[] = {
    {0, "every test passed, or --result_code=no"},
    {200, "a test case failed otherwise (aborted by an exception, a signal or a time-out), or the tests could not "
          "run (a bad parameter, a framework error), or the JUnit file could not be written"},
    {201, "more checks failed than expected, or the tests were skipped"},
};

} // namespace

// "Failing that" is decided in read_parameter: the first matching option wins even when its value
// is empty, so "--random=" gives seed 0 without a look at QUORT_TEST_RANDOM. The header's extern
// declaration gives this constant external linkage; a const at namespace scope would otherwise be
// private to its source file.
char const* const parameters_preamble =
    "Every parameter is given on the command line or, failing that, in the environment variable named after "
    "it; an empty variable counts as absent. Words are case-insensitive; yes and no are exact.";

// Needs an entry with an option or a variable, since a std::string cannot be built from a null
// pointer. init ends its complaint about an empty "--jobs=" with this text, "--jobs=N".
std::string written_form(parameter_entry const& entry)
{
    // The option wins when a row has both names: junit gives "--junit", not "QUORT_TEST_JUNIT".
    // The variable is used only for rows whose option is null, such as shard_index.
    std::string form = entry.option ? entry.option : entry.variable;
    // A shape that opens with a bracket already carries its own equals sign, so "[=json]" is
    // appended as it stands, while "PATH" becomes "=PATH". A null shape adds nothing, which leaves
    // "--help" bare. The std::string is needed because two character pointers cannot be added.
    if (entry.shape)
        form += (entry.shape[0] == '[' ? "" : "=") + std::string(entry.shape);
    return form;
}

parameter_entry const* parameters_begin() { return entries; }
// One past the last row, never to be dereferenced. The count is computed from the array, so an
// added row is included without a change here.
parameter_entry const* parameters_end() { return entries + sizeof entries / sizeof entries[0]; }
// Indexes by the enumerator's value and does not compare the row's id: junit is 15, so it must be
// the sixteenth row. An enumerator added without a row at the same place would make later lookups
// return a neighbour's row, and the last one read past the array.
parameter_entry const& entry_of(parameter id) { return entries[static_cast<std::size_t>(id)]; }

exit_code_entry const* exit_codes_begin() { return exit_codes; }
// Follows the array's size too: with three rows it points just after the one for 201.
exit_code_entry const* exit_codes_end() { return exit_codes + sizeof exit_codes / sizeof exit_codes[0]; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
