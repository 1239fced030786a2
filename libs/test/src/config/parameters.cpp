#include <quort/test/unit_test_parameters.hpp>

#include "config/usage_error.hpp"
#include "foundation/fixed_mapping.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace quort {
namespace unit_test {

namespace {

// Environment variable names; the command-line option of each comes from the
// table in retrieve_framework_parameter.
const_string const LOG_LEVEL = "QUORT_TEST_LOG_LEVEL";
const_string const NO_RESULT_CODE = "QUORT_TEST_RESULT_CODE";
const_string const REPORT_LEVEL = "QUORT_TEST_REPORT_LEVEL";
const_string const TESTS_TO_RUN = "QUORT_TESTS_TO_RUN";
const_string const SAVE_TEST_PATTERN = "QUORT_TEST_SAVE_PATTERN";
const_string const BUILD_INFO = "QUORT_TEST_BUILD_INFO";
const_string const SHOW_PROGRESS = "QUORT_TEST_SHOW_PROGRESS";
const_string const CATCH_SYS_ERRORS = "QUORT_TEST_CATCH_SYSTEM_ERRORS";
const_string const REPORT_FORMAT = "QUORT_TEST_REPORT_FORMAT";
const_string const LOG_FORMAT = "QUORT_TEST_LOG_FORMAT";
const_string const OUTPUT_FORMAT = "QUORT_TEST_OUTPUT_FORMAT";
const_string const DETECT_MEM_LEAK = "QUORT_TEST_DETECT_MEMORY_LEAK";
const_string const RANDOM_SEED = "QUORT_TEST_RANDOM";
const_string const FILTER = "QUORT_TEST_FILTER";
const_string const LIST_TESTS = "QUORT_TEST_LIST_TESTS";

// The sharding protocol of distributed test runners: environment only.
char const* const TOTAL_SHARDS = "TEST_TOTAL_SHARDS";
char const* const SHARD_INDEX = "TEST_SHARD_INDEX";
char const* const SHARD_STATUS_FILE = "TEST_SHARD_STATUS_FILE";
const_string const JUNIT_FILE = "QUORT_TEST_JUNIT";
const_string const COLOR_OUTPUT = "QUORT_TEST_COLOR_OUTPUT";
const_string const ISOLATE = "QUORT_TEST_ISOLATE";
const_string const JOBS = "QUORT_TEST_JOBS";
// Where Bazel wants a test's results; read only from the environment.
char const* const BAZEL_XML_OUTPUT_FILE = "XML_OUTPUT_FILE";

// Zero until init runs; init is the only writer.
unit_test::log_level s_log_level;
bool s_no_result_code;
unit_test::report_level s_report_level;
const_string s_tests_to_run;
bool s_save_pattern;
bool s_show_build_info;
bool s_show_progress;
bool s_catch_sys_errors;
output_format s_report_format;
output_format s_log_format;
long s_detect_mem_leaks;
unsigned int s_random_seed;
const_string s_test_filter;
bool s_list_tests;
bool s_show_help;
const_string s_total_shards;
const_string s_shard_index;
const_string s_shard_status_file;
const_string s_junit_file;
color_output s_color_output;
bool s_isolate;
unsigned int s_jobs;

// The value of the first "option=value" argument after the program name,
// which is removed from argv; otherwise the environment variable's value.
// Returned ranges point into argv or the environment, never into copies.
const_string retrieve_framework_parameter(const_string parameter_name, int* argc, char** argv)
{
    static fixed_mapping<const_string, const_string> const option_of_parameter(
        LOG_LEVEL, "--log_level", NO_RESULT_CODE, "--result_code", REPORT_LEVEL, "--report_level", TESTS_TO_RUN,
        "--run_test", SAVE_TEST_PATTERN, "--save_pattern", BUILD_INFO, "--build_info", SHOW_PROGRESS, "--show_progress",
        CATCH_SYS_ERRORS, "--catch_system_errors", REPORT_FORMAT, "--report_format", LOG_FORMAT, "--log_format",
        OUTPUT_FORMAT, "--output_format", DETECT_MEM_LEAK, "--detect_memory_leak", RANDOM_SEED, "--random", FILTER,
        "--filter", LIST_TESTS, "--list_tests", JUNIT_FILE, "--junit", COLOR_OUTPUT, "--color_output", ISOLATE,
        "--isolate", JOBS, "--jobs", const_string());

    if (argc) {
        const_string const option = option_of_parameter[parameter_name];
        if (!option.is_empty()) {
            for (int i = 1; i < *argc; ++i) {
                const_string const argument(argv[i]);
                if (argument.size() <= option.size() || argument[option.size()] != '=' ||
                    const_string(argument.begin(), argument.begin() + option.size()) != option)
                    continue;

                // Moving the terminating null pointer down too keeps argv a
                // valid vector for the test program.
                for (int j = i; j < *argc; ++j)
                    argv[j] = argv[j + 1];
                --*argc;
                return const_string(argument.begin() + option.size() + 1, argument.end());
            }
        }
    }

    // The names are literals, so begin() is NUL-terminated.
    return const_string(std::getenv(parameter_name.begin()));
}

// True when an argument after the program name is exactly the option, which
// is then removed from argv. Only the options that are switches take this
// form; the others need "=value".
bool consume_switch(const_string option, int* argc, char** argv)
{
    if (!argc)
        return false;
    for (int i = 1; i < *argc; ++i) {
        if (const_string(argv[i]) != option)
            continue;
        for (int j = i; j < *argc; ++j)
            argv[j] = argv[j + 1];
        --*argc;
        return true;
    }
    return false;
}

// Never rejects a text: any character but a leading '-' counts as a digit of
// value code - '0', and the result wraps in 32 bits.
long interpret_long(const_string text)
{
    bool const negative = !text.is_empty() && text[0] == '-';
    if (negative)
        text.drop_front(1);

    std::uint32_t value = 0;
    for (char const c : text)
        value = value * 10u + static_cast<std::uint32_t>(c - '0');

    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// How many test cases run at once: a positive number, or auto for the
// processors online; 0 when not given.
unsigned int jobs_of(const_string text)
{
    if (text.is_empty())
        return 0;
    if (text == "auto") {
        long const online = sysconf(_SC_NPROCESSORS_ONLN);
        return online > 0 ? static_cast<unsigned int>(online) : 1u;
    }
    // Saturates: a number past what the system can run is run as far as it can.
    unsigned long value = 0;
    bool digits = true;
    for (char const c : text) {
        digits = digits && c >= '0' && c <= '9';
        if (digits)
            value = std::min(value * 10 + static_cast<unsigned long>(c - '0'), 1000000ul);
    }
    if (!digits || value == 0)
        throw ut_detail::usage_error("--jobs takes a positive number or auto, not \"" +
                                     std::string(text.begin(), text.size()) + "\"");
    return static_cast<unsigned int>(value);
}

} // namespace

namespace runtime_config {

void init(int* argc, char** argv)
{
    fixed_mapping<const_string, unit_test::log_level, case_ins_less<char const>> const log_level_name(
        "all", ll_success, "success", ll_success, "test_suite", ll_test_suite, "message", ll_message, "warning",
        ll_warning, "error", ll_error, "cpp_exception", ll_cpp_exception, "system_error", ll_system_error,
        "fatal_error", ll_fatal_error, "nothing", ll_nothing, ll_invalid);

    fixed_mapping<const_string, unit_test::report_level, case_ins_less<char const>> const report_level_name(
        "confirm", rl_confirm, "short", rl_short, "detailed", rl_detailed, "no", rl_no, rl_invalid);

    fixed_mapping<const_string, output_format, case_ins_less<char const>> const output_format_name(
        "HRF", of_clf, "CLF", of_clf, "XML", of_xml, of_clf);

    s_no_result_code = retrieve_framework_parameter(NO_RESULT_CODE, argc, argv) == "no";
    s_save_pattern = retrieve_framework_parameter(SAVE_TEST_PATTERN, argc, argv) == "yes";
    s_show_build_info = retrieve_framework_parameter(BUILD_INFO, argc, argv) == "yes";
    s_show_progress = retrieve_framework_parameter(SHOW_PROGRESS, argc, argv) == "yes";
    s_catch_sys_errors = retrieve_framework_parameter(CATCH_SYS_ERRORS, argc, argv) != "no";
    s_tests_to_run = retrieve_framework_parameter(TESTS_TO_RUN, argc, argv);

    const_string const seed = retrieve_framework_parameter(RANDOM_SEED, argc, argv);
    s_random_seed = seed.is_empty() ? 0u : lexical_cast<unsigned int>(seed);

    s_log_level = log_level_name[retrieve_framework_parameter(LOG_LEVEL, argc, argv)];
    s_report_level = report_level_name[retrieve_framework_parameter(REPORT_LEVEL, argc, argv)];
    s_report_format = output_format_name[retrieve_framework_parameter(REPORT_FORMAT, argc, argv)];
    s_log_format = output_format_name[retrieve_framework_parameter(LOG_FORMAT, argc, argv)];

    // Overrides both formats, even with a word that is no format.
    const_string const both_formats = retrieve_framework_parameter(OUTPUT_FORMAT, argc, argv);
    if (!both_formats.is_empty()) {
        s_report_format = output_format_name[both_formats];
        s_log_format = s_report_format;
    }

    const_string const memory_leaks = retrieve_framework_parameter(DETECT_MEM_LEAK, argc, argv);
    s_detect_mem_leaks = memory_leaks.is_empty() ? 1 : interpret_long(memory_leaks);

    s_test_filter = retrieve_framework_parameter(FILTER, argc, argv);
    s_list_tests =
        consume_switch("--list_tests", argc, argv) || retrieve_framework_parameter(LIST_TESTS, argc, argv) == "yes";
    // On the command line only: a variable left in an environment would make
    // every program print its help and pass without running a test.
    s_show_help = consume_switch("--help", argc, argv);
    s_total_shards = const_string(std::getenv(TOTAL_SHARDS));
    s_shard_index = const_string(std::getenv(SHARD_INDEX));
    s_shard_status_file = const_string(std::getenv(SHARD_STATUS_FILE));
    s_junit_file = retrieve_framework_parameter(JUNIT_FILE, argc, argv);
    if (s_junit_file.is_empty())
        s_junit_file = const_string(std::getenv(BAZEL_XML_OUTPUT_FILE));

    const_string const color = retrieve_framework_parameter(COLOR_OUTPUT, argc, argv);
    s_color_output = color == "yes" ? co_yes : color == "no" ? co_no : co_auto;

    // Parallel runs are isolated runs.
    s_isolate = retrieve_framework_parameter(ISOLATE, argc, argv) == "yes";
    s_jobs = jobs_of(retrieve_framework_parameter(JOBS, argc, argv));
    s_isolate = s_isolate || s_jobs != 0;
}

unit_test::log_level log_level() { return s_log_level; }
bool no_result_code() { return s_no_result_code; }
unit_test::report_level report_level() { return s_report_level; }
const_string test_to_run() { return s_tests_to_run; }
bool save_pattern() { return s_save_pattern; }
bool show_progress() { return s_show_progress; }
bool show_build_info() { return s_show_build_info; }
bool catch_sys_errors() { return s_catch_sys_errors; }
output_format report_format() { return s_report_format; }
output_format log_format() { return s_log_format; }
long detect_memory_leak() { return s_detect_mem_leaks; }
unsigned int random_seed() { return s_random_seed; }
const_string test_filter() { return s_test_filter; }
bool list_tests() { return s_list_tests; }
bool show_help() { return s_show_help; }
const_string total_shards() { return s_total_shards; }
const_string shard_index() { return s_shard_index; }
const_string shard_status_file() { return s_shard_status_file; }
const_string junit_file() { return s_junit_file; }
unit_test::color_output color_output() { return s_color_output; }
bool isolate() { return s_isolate; }
unsigned int jobs() { return s_jobs == 0 ? 1u : s_jobs; }

} // namespace runtime_config
} // namespace unit_test
} // namespace quort
