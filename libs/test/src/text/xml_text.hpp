#ifndef QUORT_TEST_SRC_TEXT_XML_TEXT_HPP
#define QUORT_TEST_SRC_TEXT_XML_TEXT_HPP

#include "foundation/byte_sink.hpp"

#include <quort/test/basic_cstring.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

// How tab, line feed and carriage return are written; every other byte is
// written the same way in each.
enum class xml_escaping {
    // Character data: a carriage return becomes a character reference, which
    // a reader would otherwise turn into a line feed.
    content,
    // An attribute value: all three become character references, which a
    // reader would otherwise turn into blanks.
    attribute,
    // Content or attribute value, all three as they are: the XML log and the
    // XML report have always written them so.
    raw_whitespace,
};

// Writes any bytes so that the document stays well-formed XML 1.0 and reads
// back as the same text wherever XML can carry it:
// - the five special characters become entity references;
// - tab, line feed and carriage return are written as `how` says;
// - each byte that XML 1.0 cannot carry becomes the visible escape \xhh,
//   lower-case: control characters other than tab, line feed and carriage
//   return, bytes that are not part of valid UTF-8 (overlong forms,
//   surrogates and values past U+10FFFF included), and the two
//   non-characters U+FFFE and U+FFFF.
// A backslash is written as it is, so such an escape cannot be told from
// the same four characters in the text itself.
// Through a byte sink it allocates nothing, so a signal handler may use it.
void write_xml_text(byte_sink& out, const_string text, xml_escaping how);
// The same onto a stream.
void write_xml_text(std::ostream& out, const_string text, xml_escaping how);

// Writes the attribute ` name="value"` as the XML log and the XML report do:
// the value with tab, line feed and carriage return as they are.
void write_xml_attribute(std::ostream& out, const_string name, const_string value);
// The same with a number, written in decimal.
void write_xml_attribute(std::ostream& out, const_string name, unsigned long value);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
