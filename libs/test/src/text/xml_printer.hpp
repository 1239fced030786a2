#ifndef QUORT_TEST_SRC_TEXT_XML_PRINTER_HPP
#define QUORT_TEST_SRC_TEXT_XML_PRINTER_HPP

#include <quort/test/basic_cstring.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {

// Writes text with the five XML special characters < > & ' " replaced by
// entity references, and the control characters no XML document can hold
// (below 0x20 but tab, newline and carriage return) as visible \xhh
// escapes, lower-case; every other byte passes through unchanged.
void print_escaped(std::ostream& out, const_string text);

// Writes the attribute form ` name="value"`, the value escaped.
void print_attribute(std::ostream& out, const_string name, const_string value);
// The same with a number, written in decimal.
void print_attribute(std::ostream& out, const_string name, unsigned long value);

} // namespace unit_test
} // namespace quort

#endif
