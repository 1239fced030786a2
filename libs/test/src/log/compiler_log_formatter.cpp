/*
 * Writes the log as plain text lines, with source places in the file(line): form. The formatter
 * keeps no state of its own between calls: what it prints comes from the arguments, the current
 * check context's name and the kept crash stack. An entry is built over several calls on one line:
 * log_entry_start writes the place and severity, log_entry_value appends text, log_entry_context
 * adds indented lines, and log_entry_finish ends the line and flushes. An exception is instead
 * written whole by a single call to log_exception.
 */
#include <quort/test/compiler_log_formatter.hpp>

#include <quort/test/unit_test_suite.hpp>

#include "foundation/build_info.hpp"
#include "monitor/crash_stack.hpp"
#include "running/check_context.hpp"
#include "text/color_output.hpp"

#include <algorithm>
#include <ostream>
#include <string>

namespace quort {
namespace unit_test {
namespace output {

void compiler_log_formatter::log_start(std::ostream& out, counter_type test_cases_amount)
{
    if (test_cases_amount == 0)
        return;
    out << "Running " << test_cases_amount << " test " << (test_cases_amount > 1 ? "cases" : "case") << "...\n";
}

void compiler_log_formatter::log_finish(std::ostream&) {}

void compiler_log_formatter::log_build_info(std::ostream& out)
{
    out << "Platform: " << ut_detail::build_platform() << '\n'
        << "Compiler: " << ut_detail::build_compiler() << '\n'
        << "STL     : " << ut_detail::build_stl() << '\n'
        << "Quort   : " << ut_detail::build_version() << std::endl;
}

void compiler_log_formatter::test_unit_start(std::ostream& out, test_unit const& tu)
{
    out << "Entering test " << tu.type_name << " \"" << tu.name << '"' << std::endl;
}

void compiler_log_formatter::test_unit_finish(std::ostream& out, test_unit const& tu, unsigned long elapsed)
{
    out << "Leaving test " << tu.type_name << " \"" << tu.name << '"';
    // A zero time is left out altogether. Otherwise whole thousands are shortened and the rest
    // stay exact: 2000 prints as 2ms, 1500 as 1500mks.
    if (elapsed != 0) {
        out << "; testing time: ";
        if (elapsed % 1000 == 0)
            out << elapsed / 1000 << "ms";
        else
            out << elapsed << "mks";
    }
    out << std::endl;
}

void compiler_log_formatter::test_unit_skipped(std::ostream& out, test_unit const& tu)
{
    // No blank before "is skipped": the line is kept as it always read.
    out << "Test " << tu.type_name << " \"" << tu.name << '"' << "is skipped" << std::endl;
}

void compiler_log_formatter::log_exception(std::ostream& out, log_checkpoint_data const& checkpoint,
                                           const_string explanation)
{
    // The exception carries no place of its own, so the prefix reads "unknown location(0): "; the
    // checkpoint below gives the last place known.
    print_prefix(out, "unknown location", 0);
    ut_detail::write_colored(out, ut_detail::text_color::failure, "fatal error");
    out << " in \"" << ut_detail::check_context_name() << "\": ";
    if (explanation.is_empty())
        out << "uncaught exception, system error or abort requested";
    else
        out << explanation;

    // An empty message counts as no checkpoint, and its file and line are then not shown either.
    if (!checkpoint.m_message.empty()) {
        out << '\n';
        print_prefix(out, checkpoint.m_file, checkpoint.m_line);
        out << "last checkpoint: " << checkpoint.m_message;
    }
    for (std::string const& context : checkpoint.m_contexts)
        log_entry_context(out, context);
    // Ends whichever line came last, since neither the checkpoint nor a context ends its own; the
    // stack frames then start on a fresh line.
    out << '\n';
    // The stack of the signal, when it goes into the log, one frame a line.
    const_string rest = quort::detail::kept_crash_stack();
    while (!rest.is_empty()) {
        char const* const end = std::find(rest.begin(), rest.end(), '\n');
        out << "    " << const_string(rest.begin(), end) << '\n';
        // Steps past the newline, or stops at the end when the last frame has none: "a\nb" gives
        // a, then b, then an empty rest that ends the loop.
        rest = const_string(end == rest.end() ? end : end + 1, rest.end());
    }
    out.flush();
}

void compiler_log_formatter::log_entry_start(std::ostream& out, log_entry_data const& entry, log_entry_types let)
{
    switch (let) {
        case et_info:
            print_prefix(out, entry.m_file, entry.m_line);
            out << "info: ";
            break;
        case et_message:
            // Without a location nothing is written here, so the message's own text starts the
            // line.
            if (entry.m_message_location)
                print_prefix(out, entry.m_file, entry.m_line);
            break;
        case et_warning:
            print_prefix(out, entry.m_file, entry.m_line);
            ut_detail::write_colored(out, ut_detail::text_color::warning, "warning");
            out << " in \"" << ut_detail::check_context_name() << "\": ";
            break;
        case et_error:
            print_prefix(out, entry.m_file, entry.m_line);
            ut_detail::write_colored(out, ut_detail::text_color::failure, "error");
            out << " in \"" << ut_detail::check_context_name() << "\": ";
            break;
        case et_fatal_error:
            print_prefix(out, entry.m_file, entry.m_line);
            ut_detail::write_colored(out, ut_detail::text_color::failure, "fatal error");
            out << " in \"" << ut_detail::check_context_name() << "\": ";
            break;
    }
}

void compiler_log_formatter::log_entry_value(std::ostream& out, const_string value) { out << value; }

void compiler_log_formatter::log_entry_finish(std::ostream& out) { out << std::endl; }

// Each context on a line of its own below the entry's text.
void compiler_log_formatter::log_entry_context(std::ostream& out, const_string message)
{
    // The newline comes first because the entry's text is still on an open line; the last context
    // is left open for the caller to end.
    out << "\n    context: " << message;
}

void compiler_log_formatter::print_prefix(std::ostream& out, const_string file, unsigned line)
{
    out << file << '(' << line << "): ";
}

} // namespace output
} // namespace unit_test
} // namespace quort
