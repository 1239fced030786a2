#ifndef QUORT_TEST_SRC_TEXT_XML_TEXT_HPP
#define QUORT_TEST_SRC_TEXT_XML_TEXT_HPP

#include "foundation/byte_sink.hpp"

#include <quort/test/basic_cstring.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

enum class xml_place { content, attribute };

// Writes any bytes so that the document stays well-formed XML 1.0 and reads
// back as the same text wherever XML can carry it:
// - the five special characters become entity references;
// - a carriage return becomes a character reference everywhere, and so do a
//   line feed and a tab inside an attribute value, which a reader would
//   otherwise turn into blanks;
// - each byte that XML 1.0 cannot carry becomes the visible escape \xhh
//   that the XML log uses too: control characters other than tab, line feed
//   and carriage return, bytes that are not part of valid UTF-8 (overlong
//   forms, surrogates and values past U+10FFFF included), and the two
//   non-characters U+FFFE and U+FFFF.
// A backslash is written as it is, so such an escape cannot be told from
// the same four characters in the text itself.
void write_xml_text(byte_sink& out, const_string text, xml_place where);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
