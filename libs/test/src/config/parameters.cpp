#include <quort/test/unit_test_parameters.hpp>

#include "config/absolute_path.hpp"
#include "config/parameter_notes.hpp"
#include "config/parameter_table.hpp"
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
std::string s_shard_status_file;
std::string s_junit_file;
color_output s_color_output;
std::vector<std::string> s_warnings;
std::string s_usage_problem;
bool s_isolate;
unsigned int s_jobs;
bool s_ctest_skips;
bool s_fail_fast;
unsigned int s_repeat;
bool s_filter_from_bazel;
// Set before main runs, by the test-main adapter's static initialisation:
// zero-initialised, so no dynamic initialisation here can undo it.
bool s_short_help_left_to_test_main;

// A parameter's value and where it came from: its option, or the
// environment variable when no option gave it.
struct parameter_text {
    const_string value;
    const_string origin;
    bool from_command_line;
};

// The value of the first "option=value" argument after the program name,
// which is removed from argv; otherwise the environment variable's value.
// Returned ranges point into argv or the environment, never into copies.
parameter_text read_parameter(ut_detail::parameter id, int* argc, char** argv)
{
    ut_detail::parameter_entry const& entry = ut_detail::entry_of(id);
    if (argc && entry.option) {
        const_string const option(entry.option);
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
            return {const_string(argument.begin() + option.size() + 1, argument.end()), option, true};
        }
    }
    if (!entry.variable)
        return {const_string(), const_string(), false};
    return {const_string(std::getenv(entry.variable)), entry.variable, false};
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

// The text's value when it is a positive number, saturating at the limit: a
// number past what the program can do is done as far as it can; 0 for any
// other text.
unsigned long positive_number(const_string text, unsigned long limit)
{
    unsigned long value = 0;
    for (char const c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = std::min(value * 10 + static_cast<unsigned long>(c - '0'), limit);
    }
    return value;
}

ut_detail::usage_error not_positive(parameter_text const& parameter, char const* alternative)
{
    return ut_detail::usage_error(std::string(parameter.origin.begin(), parameter.origin.size()) +
                                  " takes a positive number" + alternative + ", not \"" +
                                  std::string(parameter.value.begin(), parameter.value.size()) + "\"");
}

// How many test cases run at once: a positive number, or auto for the
// processors online; 0 when not given.
unsigned int jobs_of(parameter_text const& parameter)
{
    const_string const text = parameter.value;
    if (text.is_empty())
        return 0;
    if (text == "auto") {
        long const online = sysconf(_SC_NPROCESSORS_ONLN);
        return online > 0 ? static_cast<unsigned int>(online) : 1u;
    }
    unsigned long const value = positive_number(text, 1000000ul);
    if (value == 0)
        throw not_positive(parameter, " or auto");
    return static_cast<unsigned int>(value);
}

// How many times the test cases run: a positive number, 1 when not given.
unsigned int repeat_of(parameter_text const& parameter)
{
    if (parameter.value.is_empty())
        return 1;
    unsigned long const value = positive_number(parameter.value, std::numeric_limits<unsigned int>::max());
    if (value == 0)
        throw not_positive(parameter, "");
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
    static word_value<output_format> const report_formats[] = {{"HRF", of_clf}, {"CLF", of_clf}, {"XML", of_xml}};
    static word_value<output_format> const log_formats[] = {
        {"HRF", of_clf}, {"CLF", of_clf}, {"XML", of_xml}, {"TAP", of_tap}};
    static word_value<unit_test::color_output> const colors[] = {{"yes", co_yes}, {"no", co_no}, {"auto", co_auto}};

    s_warnings.clear();
    s_usage_problem.clear();
    using ut_detail::parameter;
    auto const read = [&](parameter id) { return read_parameter(id, argc, argv); };
    // "--jobs=" asks for something and says not what; an empty variable is
    // as good as none.
    auto const read_needed = [&](parameter id) {
        parameter_text const text = read(id);
        if (text.from_command_line && text.value.is_empty() && s_usage_problem.empty())
            s_usage_problem = "option \"" + std::string(text.origin.begin(), text.origin.size()) +
                              "=\" needs a value: " + ut_detail::written_form(ut_detail::entry_of(id));
        return text;
    };

    s_no_result_code = !read_word(read(parameter::result_code), yes_no, false, true, "yes");
    s_save_pattern = read_word(read(parameter::save_pattern), yes_no, false, false, "no");
    s_show_build_info = read_word(read(parameter::build_info), yes_no, false, false, "no");
    s_show_progress = read_word(read(parameter::show_progress), yes_no, false, false, "no");
    s_catch_sys_errors = read_word(read(parameter::catch_system_errors), yes_no, false, true, "yes");
    s_tests_to_run = read(parameter::run_test).value;
    s_random_seed = read_seed(read(parameter::random));

    s_log_level = read_word(read(parameter::log_level), log_levels, true, ll_invalid, "error");
    s_report_level = read_word(read(parameter::report_level), report_levels, true, rl_invalid, "confirm");
    s_report_format = read_word(read(parameter::report_format), report_formats, true, of_clf, "HRF");
    s_log_format = read_word(read(parameter::log_format), log_formats, true, of_clf, "HRF");

    // Overrides both formats, even with a word that is no format. The report
    // has no TAP form: a TAP log goes with the plain report.
    parameter_text const both_formats = read(parameter::output_format);
    if (!both_formats.value.is_empty()) {
        s_log_format = read_word(both_formats, log_formats, true, of_clf, "HRF");
        s_report_format = s_log_format == of_tap ? of_clf : s_log_format;
    }

    const_string const memory_leaks = read(parameter::detect_memory_leak).value;
    s_detect_mem_leaks = memory_leaks.is_empty() ? 1 : interpret_long(memory_leaks);

    parameter_text const filter = read(parameter::filter);
    s_test_filter = filter.value;
    s_filter_from_bazel = false;
    // An empty variable is as good as none, but "--filter=" asks for a filter.
    if (filter.value.is_empty() && filter.from_command_line)
        s_usage_problem = "the filter \"\" is malformed: it holds an empty pattern";
    // Bazel's --test_filter, when nothing else gives one.
    else if (filter.value.is_empty()) {
        s_test_filter = read(parameter::bazel_filter).value;
        s_filter_from_bazel = !s_test_filter.is_empty();
    }
    listing const listed = consume_switch("--list_tests", argc, argv)
                               ? listing::plain
                               : read_word(read(parameter::list_tests), listings, false, listing::none, "no");
    s_list_tests = listed != listing::none;
    s_list_tests_as_json = listed == listing::json;
    // On the command line only: a variable left in an environment would make
    // every program print its help and pass without running a test.
    // -h and -? are the help too, unless a test_main takes its own arguments.
    bool const help = consume_switch("--help", argc, argv);
    bool const short_help = !s_short_help_left_to_test_main && consume_switch("-h", argc, argv);
    bool const question_help = !s_short_help_left_to_test_main && consume_switch("-?", argc, argv);
    s_show_help = help || short_help || question_help;
    s_show_version = consume_switch("--version", argc, argv);
    s_total_shards = read(parameter::total_shards).value;
    s_shard_index = read(parameter::shard_index).value;
    s_shard_status_file = ut_detail::absolute_path(read(parameter::shard_status_file).value);
    const_string junit_file = read_needed(parameter::junit).value;
    if (junit_file.is_empty())
        junit_file = read(parameter::bazel_xml_output_file).value;
    s_junit_file = ut_detail::absolute_path(junit_file);

    s_color_output = read_word(read(parameter::color_output), colors, false, co_auto, "auto");

    // Parallel runs are isolated runs.
    s_isolate = read_word(read(parameter::isolate), yes_no, false, false, "no");
    s_jobs = jobs_of(read_needed(parameter::jobs));
    s_isolate = s_isolate || s_jobs != 0;
    s_ctest_skips = read_word(read(parameter::ctest_skips), yes_no, false, false, "no");
    s_fail_fast = read_word(read(parameter::fail_fast), yes_no, false, false, "no");
    s_repeat = repeat_of(read_needed(parameter::repeat));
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
bool fail_fast() { return s_fail_fast; }
unsigned int repeat() { return s_repeat == 0 ? 1u : s_repeat; }

} // namespace runtime_config

namespace ut_detail {

bool show_version() { return s_show_version; }
bool list_tests_as_json() { return s_list_tests_as_json; }
std::vector<std::string> const& parameter_warnings() { return s_warnings; }
std::string const& parameter_usage_problem() { return s_usage_problem; }
bool filter_from_bazel() { return s_filter_from_bazel; }
bool ctest_skips() { return s_ctest_skips; }
void leave_short_help_to_test_main() { s_short_help_left_to_test_main = true; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
