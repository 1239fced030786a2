/*
 * Writes text and attributes as XML, replacing the five characters that have predefined entities.
 */
#include <quort/test/xml_printer.hpp>

#include <ostream>

namespace quort {
namespace unit_test {

namespace {

// Null means that the character is written as it is.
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
        else
            out.put(c);
    }
}

// Only the value is escaped, so the name must already be a valid XML name. A value of a"b comes
// out as a&quot;b and cannot end the attribute early.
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
