#ifndef QUORT_TEST_SRC_CONFIG_PARAMETER_TABLE_HPP
#define QUORT_TEST_SRC_CONFIG_PARAMETER_TABLE_HPP

#include <cstddef>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Every parameter the library reads, in the order --help lists them. The
// options come first, then what is read from the environment only.
enum class parameter : unsigned char {
    log_level,
    log_format,
    report_level,
    report_format,
    output_format,
    show_progress,
    build_info,
    catch_system_errors,
    result_code,
    random,
    filter,
    list_tests,
    run_test,
    save_pattern,
    detect_memory_leak,
    junit,
    color_output,
    isolate,
    jobs,
    ctest_skips,
    fail_fast,
    repeat,
    help,
    version,
    bazel_filter,
    bazel_xml_output_file,
    premature_exit_file,
    total_shards,
    shard_index,
    shard_status_file,
    no_color,
    term,
};

// One parameter: the one place that names it, for reading it, for --help,
// the man page and the warnings about mistyped options.
struct parameter_entry {
    parameter id;
    // "--log_level", or null for a variable of the environment only.
    char const* option;
    // "QUORT_TEST_LOG_LEVEL", or null for an option of the command line only.
    char const* variable;
    // How the value is written after "=", "LEVEL"; "[=json]" for an option
    // that is also a switch; null for a switch.
    char const* shape;
    // What the values do, one sentence without its full stop.
    char const* help;
    // The default, as the help and the README's table say it, or null.
    char const* default_text;
};

// How the help writes the parameter: "--junit=PATH", "--list_tests[=json]",
// "--help", "TEST_SHARD_INDEX=I".
std::string written_form(parameter_entry const& entry);

// The entries, one per parameter in the enumeration's order.
parameter_entry const* parameters_begin();
parameter_entry const* parameters_end();
parameter_entry const& entry_of(parameter id);

// What the program's exit codes mean, for the help and the man page.
struct exit_code_entry {
    int code;
    char const* meaning;
};
exit_code_entry const* exit_codes_begin();
exit_code_entry const* exit_codes_end();

// The paragraph the help and the man page open with.
extern char const* const parameters_preamble;

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
