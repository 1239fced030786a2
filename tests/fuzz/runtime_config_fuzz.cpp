// runtime_config::init over any argument vector and environment. The input's
// lines are the arguments after the program name, except that a line of the
// form QUORT_...=value naming one of the parameters sets that environment
// variable instead. After init the vector must still be terminated, keep the
// arguments that are not options of the library in their order, and have
// lost only the first occurrence of options, each at most once; the log level
// must be the one its first option names, in any letter case. The check of
// what is left then writes only whole warning lines, or stops with a usage
// error, and leaves the vector alone.
#include "fuzz_input.hpp"

#include <quort/test/unit_test_parameters.hpp>

#include "config/option_warnings.hpp"
#include "config/usage_error.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace {

struct parameter {
    // Null for the switches, which have none.
    char const* variable;
    char const* option;
    // When init reads it: a seed that is no number stops it after the 7th.
    int read_order;
    // Given alone, not as option=value.
    bool is_switch;
};

parameter const s_parameters[] = {
    {"QUORT_TEST_LOG_LEVEL", "--log_level", 8, false},
    {"QUORT_TEST_RESULT_CODE", "--result_code", 1, false},
    {"QUORT_TEST_REPORT_LEVEL", "--report_level", 9, false},
    {"QUORT_TESTS_TO_RUN", "--run_test", 6, false},
    {"QUORT_TEST_SAVE_PATTERN", "--save_pattern", 2, false},
    {"QUORT_TEST_BUILD_INFO", "--build_info", 3, false},
    {"QUORT_TEST_SHOW_PROGRESS", "--show_progress", 4, false},
    {"QUORT_TEST_CATCH_SYSTEM_ERRORS", "--catch_system_errors", 5, false},
    {"QUORT_TEST_REPORT_FORMAT", "--report_format", 10, false},
    {"QUORT_TEST_LOG_FORMAT", "--log_format", 11, false},
    {"QUORT_TEST_OUTPUT_FORMAT", "--output_format", 12, false},
    {"QUORT_TEST_DETECT_MEMORY_LEAK", "--detect_memory_leak", 13, false},
    {"QUORT_TEST_RANDOM", "--random", 7, false},
    {"QUORT_TEST_FILTER", "--filter", 14, false},
    {nullptr, "--list_tests", 15, true},
    // Read only when the switch is not given.
    {"QUORT_TEST_LIST_TESTS", "--list_tests", 16, false},
    {nullptr, "--help", 17, true},
    // The help's short forms, in a program without a test_main.
    {nullptr, "-h", 17, true},
    {nullptr, "-?", 17, true},
    {nullptr, "--version", 18, true},
    {"QUORT_TEST_JUNIT", "--junit", 19, false},
    {"QUORT_TEST_COLOR_OUTPUT", "--color_output", 20, false},
};
int const s_random_read_order = 7;

// The option an argument gives, or null.
parameter const* option_of(std::string const& argument)
{
    for (parameter const& p : s_parameters) {
        std::size_t const n = std::strlen(p.option);
        if (p.is_switch ? argument == p.option
                        : argument.compare(0, n, p.option) == 0 && argument.size() > n && argument[n] == '=')
            return &p;
    }
    return nullptr;
}

bool same_letters(std::string const& x, char const* word)
{
    if (x.size() != std::strlen(word))
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(x[i])) != word[i])
            return false;
    return true;
}

int log_level_of(std::string const& word)
{
    static char const* const words[] = {"all",   "success",       "test_suite",   "message",     "warning",
                                        "error", "cpp_exception", "system_error", "fatal_error", "nothing"};
    static int const levels[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (std::size_t i = 0; i < sizeof levels / sizeof levels[0]; ++i)
        if (same_letters(word, words[i]))
            return levels[i];
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using quort_fuzz::require;
    namespace rc = quort::unit_test::runtime_config;

    for (parameter const& p : s_parameters)
        if (p.variable)
            unsetenv(p.variable);

    // Lines keep only what precedes a NUL, as a C string would.
    std::vector<std::string> arguments{"program"};
    std::string log_level_text;
    bool log_level_in_environment = false;
    for (std::string line : quort_fuzz::split(data, size, '\n')) {
        line.resize(std::strlen(line.c_str()));
        std::size_t const eq = line.find('=');
        auto const named = std::find_if(std::begin(s_parameters), std::end(s_parameters), [&](parameter const& p) {
            return p.variable && eq != std::string::npos && line.compare(0, eq, p.variable) == 0 &&
                   eq == std::strlen(p.variable);
        });
        if (named != std::end(s_parameters)) {
            setenv(named->variable, line.c_str() + eq + 1, 1);
            if (std::strcmp(named->variable, "QUORT_TEST_LOG_LEVEL") == 0) {
                log_level_text = line.substr(eq + 1);
                log_level_in_environment = true;
            }
        } else {
            arguments.push_back(line);
        }
    }

    std::vector<std::string> storage = arguments;
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(&s[0]);
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());

    bool complete = true;
    try {
        rc::init(&argc, argv.data());
    } catch (quort::unit_test::ut_detail::usage_error const&) {
        // A random seed that is no number; the settings after it are not read.
        complete = false;
    }

    require(argc >= 1 && argc <= static_cast<int>(arguments.size()), "the count only shrinks");
    require(argv[static_cast<std::size_t>(argc)] == nullptr, "the vector stays terminated");
    require(std::strcmp(argv[0], "program") == 0, "the program name stays");

    // Walk the original arguments: each one either survives, in order, or is
    // the first occurrence of an option of the library.
    std::vector<parameter const*> consumed;
    int kept = 1;
    bool log_level_from_option = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string const& argument = arguments[i];
        if (kept < argc && argument == argv[static_cast<std::size_t>(kept)]) {
            ++kept;
            continue;
        }
        parameter const* const p = option_of(argument);
        require(p != nullptr, "only options of the library are removed");
        require(std::find(consumed.begin(), consumed.end(), p) == consumed.end(), "an option is consumed once");
        consumed.push_back(p);
        if (std::strcmp(p->option, "--log_level") == 0) {
            log_level_text = argument.substr(std::strlen(p->option) + 1);
            log_level_from_option = true;
        }
    }
    require(kept == argc, "every argument left is one of the originals");

    bool const list_switch = std::find(arguments.begin() + 1, arguments.end(), "--list_tests") != arguments.end();
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        parameter const* const p = option_of(arguments[i]);
        if (!p || (list_switch && !p->is_switch && std::strcmp(p->option, "--list_tests") == 0))
            continue;
        bool const read = complete || p->read_order <= s_random_read_order;
        if (read && std::find(consumed.begin(), consumed.end(), p) == consumed.end())
            quort_fuzz::fail("the first occurrence of every option read is consumed");
    }

    if (complete) {
        int const level = static_cast<int>(rc::log_level());
        if (log_level_from_option || log_level_in_environment)
            require(level == log_level_of(log_level_text), "the log level is the one its word names");
        else
            require(level == -1, "no log level word gives the invalid level");
        require(static_cast<int>(rc::report_level()) >= 0 && static_cast<int>(rc::report_level()) <= 4,
                "the report level is one of its values");
        require(static_cast<int>(rc::log_format()) == 0 || static_cast<int>(rc::log_format()) == 1,
                "the log format is one of its values");

        std::vector<char*> const left(argv.begin(), argv.begin() + argc + 1);
        std::ostringstream out;
        try {
            quort::unit_test::ut_detail::check_parameters(argc, argv.data(), out);
        } catch (quort::unit_test::ut_detail::usage_error const&) {
            // An option without its value, or an empty filter: main stops.
        }
        require(std::equal(left.begin(), left.end(), argv.begin()), "the check leaves the vector alone");
        std::string const warnings = out.str();
        require(warnings.empty() || warnings.back() == '\n', "the warnings are whole lines");
        char const prefix[] = "Quort.Test warning: ";
        for (std::size_t at = 0; at < warnings.size(); at = warnings.find('\n', at) + 1)
            require(warnings.compare(at, sizeof prefix - 1, prefix) == 0, "every line is a warning");
    }
    return 0;
}
