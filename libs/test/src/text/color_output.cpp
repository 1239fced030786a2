/*
 * Settles once per standard stream whether to colour, and answers later queries from the two
 * stored flags. init_color_output has to run before the first coloured write; is_colored then
 * picks the flag by stream, and write_colored puts the start and end sequences around the text
 * only when that flag is set.
 */
#include "text/color_output.hpp"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

bool s_stdout_colored = false;
bool s_stderr_colored = false;

bool wants_color(color_output choice, int fd)
{
    switch (choice) {
        case co_yes: return true;
        case co_no: return false;
        case co_auto: break;
    }
    char const* const term = std::getenv("TERM");
    char const* const no_color = std::getenv("NO_COLOR");
    // An unset TERM does not rule colour out; its null test only keeps strcmp off a null pointer.
    return isatty(fd) == 1 && !(term && std::strcmp(term, "dumb") == 0) && !(no_color && *no_color);
}

} // namespace

void init_color_output(color_output choice)
{
    s_stdout_colored = wants_color(choice, STDOUT_FILENO);
    s_stderr_colored = wants_color(choice, STDERR_FILENO);
}

bool is_colored(std::ostream const& out)
{
    // Streams are told apart by address, so another stream object stays plain even if it shares
    // std::cout's buffer.
    if (&out == &std::cout)
        return s_stdout_colored;
    if (&out == &std::cerr || &out == &std::clog)
        return s_stderr_colored;
    return false;
}

void write_colored(std::ostream& out, text_color color, const_string text)
{
    if (is_colored(out))
        out << color_start(color) << text << color_end();
    else
        out << text;
}

const_string color_start(text_color color)
{
    switch (color) {
        case text_color::failure: return "\033[1;31m";
        case text_color::warning: return "\033[1;33m";
        case text_color::success: return "\033[1;32m";
    }
    return const_string();
}

const_string color_end() { return "\033[0m"; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
