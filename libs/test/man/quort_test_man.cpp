// Writes the man page quort-test(1) from the table of parameters that
// --help is made from: quort_test_man <version> <output file>.
#include "config/parameter_table.hpp"

#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace quort::unit_test::ut_detail;

// Text for roff: a backslash is its escape, a '-' a minus sign rather than
// a hyphen that may break a line, and a line never starts a request.
std::string roff(std::string const& text)
{
    // The roff escape \& prints nothing but takes the first place on the line, so ".5" becomes
    // "\&.5" and is not read as a request. Empty text is tested first and stays empty.
    std::string out = !text.empty() && (text[0] == '.' || text[0] == '\'') ? "\\&" : "";
    for (char const c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// Adds the default, if there is one, and the closing period: help "the seed" with default "0"
// gives "the seed; default: 0." So the table's texts must come without a final period.
std::string sentence(parameter_entry const& entry)
{
    std::string text = entry.help;
    if (entry.default_text)
        text = text + "; default: " + entry.default_text;
    // Escaping comes after joining, so that a '-' in the default value is covered as well.
    return roff(text) + ".";
}

// "\fB--junit\fR=\fIPATH\fR", "\fB--list_tests\fR[=\fIjson\fR]".
std::string heading(char const* name, char const* shape)
{
    // Only the name goes through roff(); the font escapes around it would lose their meaning if
    // their backslashes were escaped too.
    std::string text = "\\fB" + roff(name) + "\\fR";
    if (!shape)
        return text;
    // An optional value must have the shape "[=json]": the copy starts after "[=" and is 7 - 3 = 4
    // characters long, which leaves "json". Any other shape is taken whole.
    std::string const value = shape[0] == '[' ? std::string(shape + 2, std::string(shape).size() - 3) : shape;
    return text + (shape[0] == '[' ? "[=\\fI" + roff(value) + "\\fR]" : "=\\fI" + roff(value) + "\\fR");
}

// The fixed text below is escaped by hand; whatever comes from the tables or the command line has
// to pass through roff() on its way out.
void write_man_page(std::ostream& out, std::string const& version)
{
    out << ".TH QUORT\\-TEST 1 \"\" \"Quort.Test " << roff(version)
        << "\" \"User Commands\"\n"
        // Names such as QUORT_TEST_REPORT_FORMAT must not break.
        << ".nh\n"
        << ".SH NAME\n"
        << "quort\\-test \\- the parameters of a test program built with Quort.Test\n"
        << ".SH SYNOPSIS\n"
        << ".I test_program\n"
        << "[\\fB\\-\\-name\\fR=\\fIvalue\\fR]...\n"
        << ".SH DESCRIPTION\n"
        << "A test program linked with the Quort.Test library runs its test cases, each under a monitor that "
           "turns exceptions, fatal signals and time\\-outs into reported failures, writes the log to standard "
           "output and the report to standard error, and exits with one of the codes below.\n"
        << ".PP\n"
        << roff(parameters_preamble) << "\n"
        << ".SH OPTIONS\n";
    for (parameter_entry const* entry = parameters_begin(); entry != parameters_end(); ++entry) {
        if (!entry->option)
            continue;
        out << ".TP\n" << heading(entry->option, entry->shape) << "\n" << sentence(*entry) << "\n";
        if (entry->variable)
            out << "Environment variable: \\fB" << roff(entry->variable) << "\\fR.\n";
    }
    out << ".SH ENVIRONMENT\n";
    // A parameter with both an option and a variable appears in both sections: described in full
    // under OPTIONS, and here only by a pointer to the option. One with a variable alone gets its
    // shape and help here.
    for (parameter_entry const* entry = parameters_begin(); entry != parameters_end(); ++entry) {
        if (!entry->variable)
            continue;
        out << ".TP\n" << heading(entry->variable, entry->option ? nullptr : entry->shape) << "\n";
        if (entry->option)
            out << "The option \\fB" << roff(entry->option) << "\\fR, when the command line does not give it.\n";
        else
            out << sentence(*entry) << "\n";
    }
    out << ".SH \"EXIT STATUS\"\n";
    for (exit_code_entry const* code = exit_codes_begin(); code != exit_codes_end(); ++code)
        out << ".TP\n.B " << code->code << "\n" << roff(code->meaning) << ".\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: quort_test_man <version> <output file>\n";
        return 2;
    }
    // A failed open is not tested at once: the stream stays in its failed state, the writes do
    // nothing, and the test after close() reports it.
    std::ofstream out(argv[2]);
    write_man_page(out, argv[1]);
    // Closing flushes the buffer, so an error such as a full disk may show only now; the stream
    // must be tested after this.
    out.close();
    if (!out) {
        std::cerr << "quort_test_man: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
