#include "text/xml_printer.hpp"

#include "foundation/fixed_mapping.hpp"
#include "text/hex_escape.hpp"

#include <ostream>

namespace quort {
namespace unit_test {

namespace {

// Built on first use and kept until exit; a null name means no escaping.
char const* entity_name(char c)
{
    static fixed_mapping<char, char const*> const char_type('<', "lt", '>', "gt", '&', "amp", '\'', "apos", '"', "quot",
                                                            nullptr);
    return char_type[c];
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
