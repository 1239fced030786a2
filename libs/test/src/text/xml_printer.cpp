#include "text/xml_printer.hpp"

#include "text/hex_escape.hpp"

#include <ostream>

namespace quort {
namespace unit_test {

namespace {

// A null name means no escaping. No table object: the log is also written
// from an exit handler, after exit has destroyed the static objects built
// since the handler was registered.
char const* entity_name(char c)
{
    switch (c) {
        case '<': return "lt";
        case '>': return "gt";
        case '&': return "amp";
        case '\'': return "apos";
        case '"': return "quot";
        default: return nullptr;
    }
}

} // namespace

void print_escaped(std::ostream& out, const_string text)
{
    for (char c : text) {
        if (char const* name = entity_name(c))
            out << '&' << name << ';';
        else if (is_hidden_control(c))
            write_hex_escape(out, c);
        else
            out.put(c);
    }
}

void print_attribute(std::ostream& out, const_string name, const_string value)
{
    out << ' ' << name << "=\"";
    print_escaped(out, value);
    out << '"';
}

void print_attribute(std::ostream& out, const_string name, unsigned long value)
{
    out << ' ' << name << "=\"" << value << '"';
}

} // namespace unit_test
} // namespace quort
