#include <quort/test/unit_test_parameters.hpp>

#include "config/parameter_notes.hpp"
#include "config/usage_error.hpp"
#include "foundation/fixed_mapping.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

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
// Where Bazel wants a test's results, and the filter of its --test_filter;
// read only from the environment.
char const* const BAZEL_XML_OUTPUT_FILE = "XML_OUTPUT_FILE";
char const* const BAZEL_TEST_FILTER = "TESTBRIDGE_TEST_ONLY";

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
bool s_list_tests_as_json;
bool s_show_help;
bool s_show_version;
const_string s_total_shards;
const_string s_shard_index;
const_string s_shard_status_file;
const_string s_junit_file;
color_output s_color_output;
std::vector<std::string> s_warnings;
std::string s_usage_problem;

// A parameter's value and where it came from: its option, or the
// environment variable when no option gave it.
struct parameter_text {
    const_string value;
    const_string origin;
};
bool s_isolate;
bool s_process_per_case;
unsigned int s_jobs;

// The value of the first "option=value" argument after the program name,
// which is removed from argv; otherwise the environment variable's value.
// Returned ranges point into argv or the environment, never into copies.
parameter_text read_parameter(const_string parameter_name, int* argc, char** argv)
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
                return {const_string(argument.begin() + option.size() + 1, argument.end()), option};
            }
        }
    }

    // The names are literals, so begin() is NUL-terminated.
    return {const_string(std::getenv(parameter_name.begin())), parameter_name};
}

const_string retrieve_framework_parameter(const_string parameter_name, int* argc, char** argv)
{
    return read_parameter(parameter_name, argc, argv).value;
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

template <typename Value>
struct word_value {
    char const* word;
    Value value;
};

// The value a word of the table names: in any letter case, or exactly for
// yes and no, the colour's words and the listing's. Any other word gives
// the fallback and, unless it is empty, a warning that names the words of
// the table.
template <typename Value, std::size_t N>
Value read_word(parameter_text const& text, word_value<Value> const (&table)[N], bool any_case, Value fallback,
                char const* fallback_word)
{
    case_ins_less<char const> const less;
    for (word_value<Value> const& entry : table) {
        const_string const word(entry.word);
        if (any_case ? !less(word, text.value) && !less(text.value, word) : word == text.value)
            return entry.value;
    }
    if (!text.value.is_empty()) {
        std::string warning = '"' + std::string(text.value.begin(), text.value.size()) + "\" is not a value of " +
                              std::string(text.origin.begin(), text.origin.size()) + " (";
        for (std::size_t i = 0; i < N; ++i)
            warning += (i == 0 ? "" : ", ") + std::string(table[i].word);
        s_warnings.push_back(warning + "); using " + fallback_word);
    }
    return fallback;
}

word_value<bool> const yes_no[] = {{"yes", true}, {"no", false}};

enum class listing { none, plain, json };
word_value<listing> const listings[] = {{"yes", listing::plain}, {"no", listing::none}, {"json", listing::json}};

// A seed that cannot be used stops init where it is read, naming the
// parameter it came from, for main to report.
ut_detail::usage_error bad_seed(parameter_text const& text)
{
    return ut_detail::usage_error(std::string(text.origin.begin(), text.origin.size()) + "=\"" +
                                  std::string(text.value.begin(), text.value.size()) +
                                  "\" is not a whole number from 0 to " +
                                  std::to_string(std::numeric_limits<unsigned int>::max()));
}

unsigned int read_seed(parameter_text const& text)
{
    if (text.value.is_empty())
        return 0u;
    // The stream reads "-1" as the largest seed; a negative one fits none.
    if (text.value[0] == '-')
        throw bad_seed(text);
    try {
        return lexical_cast<unsigned int>(text.value);
    } catch (bad_lexical_cast const&) {
        throw bad_seed(text);
    }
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
    static word_value<unit_test::log_level> const log_levels[] = {{"all", ll_success},
                                                                  {"success", ll_success},
                                                                  {"test_suite", ll_test_suite},
                                                                  {"message", ll_message},
                                                                  {"warning", ll_warning},
                                                                  {"error", ll_error},
                                                                  {"cpp_exception", ll_cpp_exception},
                                                                  {"system_error", ll_system_error},
                                                                  {"fatal_error", ll_fatal_error},
                                                                  {"nothing", ll_nothing}};
    static word_value<unit_test::report_level> const report_levels[] = {
        {"confirm", rl_confirm}, {"short", rl_short}, {"detailed", rl_detailed}, {"no", rl_no}};
    static word_value<output_format> const formats[] = {{"HRF", of_clf}, {"CLF", of_clf}, {"XML", of_xml}};
    static word_value<unit_test::color_output> const colors[] = {{"yes", co_yes}, {"no", co_no}, {"auto", co_auto}};

    s_warnings.clear();
    s_usage_problem.clear();
    auto const read = [&](const_string parameter_name) { return read_parameter(parameter_name, argc, argv); };

    s_no_result_code = !read_word(read(NO_RESULT_CODE), yes_no, false, true, "yes");
    s_save_pattern = read_word(read(SAVE_TEST_PATTERN), yes_no, false, false, "no");
    s_show_build_info = read_word(read(BUILD_INFO), yes_no, false, false, "no");
    s_show_progress = read_word(read(SHOW_PROGRESS), yes_no, false, false, "no");
    s_catch_sys_errors = read_word(read(CATCH_SYS_ERRORS), yes_no, false, true, "yes");
    s_tests_to_run = retrieve_framework_parameter(TESTS_TO_RUN, argc, argv);
    s_random_seed = read_seed(read(RANDOM_SEED));

    s_log_level = read_word(read(LOG_LEVEL), log_levels, true, ll_invalid, "error");
    s_report_level = read_word(read(REPORT_LEVEL), report_levels, true, rl_invalid, "confirm");
    s_report_format = read_word(read(REPORT_FORMAT), formats, true, of_clf, "HRF");
    s_log_format = read_word(read(LOG_FORMAT), formats, true, of_clf, "HRF");

    // Overrides both formats, even with a word that is no format.
    parameter_text const both_formats = read(OUTPUT_FORMAT);
    if (!both_formats.value.is_empty()) {
        s_report_format = read_word(both_formats, formats, true, of_clf, "HRF");
        s_log_format = s_report_format;
    }

    const_string const memory_leaks = retrieve_framework_parameter(DETECT_MEM_LEAK, argc, argv);
    s_detect_mem_leaks = memory_leaks.is_empty() ? 1 : interpret_long(memory_leaks);

    parameter_text const filter = read(FILTER);
    s_test_filter = filter.value;
    // An empty variable is as good as none, but "--filter=" asks for a filter.
    if (filter.value.is_empty() && filter.origin != FILTER)
        s_usage_problem = "the filter \"\" is malformed: it holds an empty pattern";
    // Bazel's --test_filter, when nothing else gives one.
    else if (filter.value.is_empty())
        s_test_filter = const_string(std::getenv(BAZEL_TEST_FILTER));
    listing const listed = consume_switch("--list_tests", argc, argv)
                               ? listing::plain
                               : read_word(read(LIST_TESTS), listings, false, listing::none, "no");
    s_list_tests = listed != listing::none;
    s_list_tests_as_json = listed == listing::json;
    // On the command line only: a variable left in an environment would make
    // every program print its help and pass without running a test.
    s_show_help = consume_switch("--help", argc, argv);
    s_show_version = consume_switch("--version", argc, argv);
    s_total_shards = const_string(std::getenv(TOTAL_SHARDS));
    s_shard_index = const_string(std::getenv(SHARD_INDEX));
    s_shard_status_file = const_string(std::getenv(SHARD_STATUS_FILE));
    s_junit_file = retrieve_framework_parameter(JUNIT_FILE, argc, argv);
    if (s_junit_file.is_empty())
        s_junit_file = const_string(std::getenv(BAZEL_XML_OUTPUT_FILE));

    s_color_output = read_word(read(COLOR_OUTPUT), colors, false, co_auto, "auto");

    // Parallel runs are isolated runs.
    s_process_per_case = read_word(read(ISOLATE), yes_no, false, false, "no");
    s_jobs = jobs_of(read(JOBS).value);
    s_isolate = s_process_per_case || s_jobs != 0;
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
bool process_per_case() { return s_process_per_case; }
unsigned int jobs() { return s_jobs == 0 ? 1u : s_jobs; }

} // namespace runtime_config

namespace ut_detail {

bool show_version() { return s_show_version; }
bool list_tests_as_json() { return s_list_tests_as_json; }
std::vector<std::string> const& parameter_warnings() { return s_warnings; }
std::string const& parameter_usage_problem() { return s_usage_problem; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
