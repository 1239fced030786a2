/*
 * Writes the help and version texts of a test program. The parameter and exit code tables supply
 * the entries, and a shared word wrapper lays out their descriptions under indented headings.
 */
#include "config/help.hpp"

#include "config/parameter_table.hpp"
#include "foundation/build_info.hpp"

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

std::size_t const line_width = 78;

// Writes text's words as lines of at most line_width characters where the
// words allow: the first after first_prefix, the others after indent blanks.
void write_wrapped(std::ostream& out, std::string const& first_prefix, std::size_t indent, std::string const& text)
{
    std::string line = first_prefix;
    bool line_has_words = false;
    std::size_t at = 0;
    while (at < text.size()) {
        // The last word has no blank after it; min() turns npos into the text's size, and the step
        // past it ends the loop.
        std::size_t const end = std::min(text.find(' ', at), text.size());
        std::string const word = text.substr(at, end - at);
        at = end + 1;
        // The 1 is the blank before the word: a line of 70 takes a word of 7, making 78, but not
        // one of 8. A line without words never breaks, so an overlong word is written whole.
        if (line_has_words && line.size() + 1 + word.size() > line_width) {
            out << line << '\n';
            line.assign(indent, ' ');
            line_has_words = false;
        }
        line += (line_has_words ? " " : "") + word;
        line_has_words = true;
    }
    out << line << '\n';
}

std::string help_of(parameter_entry const& entry)
{
    std::string text = entry.help;
    if (entry.default_text)
        text = text + "; default: " + entry.default_text;
    return text;
}

} // namespace

void print_help(std::ostream& out, const_string program_path)
{
    // Stays the whole path when it holds no slash.
    const_string program_name = program_path;
    for (const_string::size_type i = program_path.size(); i > 0; --i)
        if (program_path[i - 1] == '/') {
            program_name = const_string(program_path.begin() + i, program_path.end());
            break;
        }
    out << "Quort.Test " << build_version() << ": a test program, " << program_name << '\n'
        << "Usage: " << program_name << " [--name=value]...\n\n";
    write_wrapped(out, "", 0, parameters_preamble);
    out << '\n';

    // The heading is written once, before the first entry without an option, so the table has to
    // keep such entries last.
    bool environment_only = false;
    for (parameter_entry const* entry = parameters_begin(); entry != parameters_end(); ++entry) {
        if (!entry->option && !environment_only) {
            out << "\nRead from the environment only, as test runners and terminals set it:\n";
            environment_only = true;
        }
        std::string heading = "  " + written_form(*entry);
        // Variables line up at column 31: a heading of 20 characters gets 11 blanks, and one of 31
        // or more gets a single blank.
        if (entry->option && entry->variable)
            heading += std::string(heading.size() < 31 ? 31 - heading.size() : 1, ' ') + entry->variable;
        out << heading << '\n';
        write_wrapped(out, std::string(6, ' '), 6, help_of(*entry));
    }

    out << "\nExit codes:\n";
    for (exit_code_entry const* exit_code = exit_codes_begin(); exit_code != exit_codes_end(); ++exit_code) {
        std::string code = "  " + std::to_string(exit_code->code);
        // Pads the code to the same 7 columns that the wrapped lines are indented by, so the
        // meanings align.
        code.resize(7, ' ');
        write_wrapped(out, code, 7, exit_code->meaning);
    }
    out.flush();
}

void print_version(std::ostream& out) { out << "Quort.Test " << build_version() << std::endl; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
