/*
 * Escapes bytes for XML by way of the shared UTF-8 walk and writes them to a byte sink. The stream
 * overload puts a sink in front of the stream and runs the same code, so both give the same text.
 * The attribute writers put a name and quotes around a value, and only a text value needs the
 * escaping.
 */
#include "text/xml_text.hpp"

#include "text/hex_escape.hpp"
#include "text/utf8.hpp"

#include <cstddef>
#include <ostream>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

void write_byte_escape(byte_sink& out, char byte)
{
    hex_escape_text const text = hex_escape(byte);
    // The four characters have no terminating zero, so the end is given explicitly.
    out.put(const_string(text.chars, text.chars + sizeof text.chars));
}

// U+FFFE and U+FFFF are no XML characters.
bool is_xml_sequence(const_string piece)
{
    // In UTF-8 the two are EF BF BE and EF BF BF, so only the third byte is compared as a range.
    // EF BF BD, which is U+FFFD, passes.
    return !(piece.size() == 3 && static_cast<unsigned char>(piece[0]) == 0xEF &&
             static_cast<unsigned char>(piece[1]) == 0xBF && static_cast<unsigned char>(piece[2]) >= 0xBE);
}

void write_ascii(byte_sink& out, char c, xml_escaping how)
{
    switch (c) {
        case '<': out.put("&lt;"); return;
        case '>': out.put("&gt;"); return;
        case '&': out.put("&amp;"); return;
        case '\'': out.put("&apos;"); return;
        case '"': out.put("&quot;"); return;
        case '\r':
            if (how != xml_escaping::raw_whitespace) {
                out.put("&#13;");
                return;
            }
            break;
        case '\n':
            if (how == xml_escaping::attribute) {
                out.put("&#10;");
                return;
            }
            break;
        case '\t':
            if (how == xml_escaping::attribute) {
                out.put("&#9;");
                return;
            }
            break;
        default:
            if (is_hidden_control(c)) {
                write_byte_escape(out, c);
                return;
            }
            break;
    }
    out.put(c);
}

// Hands each block on to a stream, which keeps its own error state.
class stream_sink final : public byte_sink {
public:
    explicit stream_sink(std::ostream& out) : m_out(out) {}

private:
    bool write_block(char const* data, std::size_t size) override
    {
        m_out.write(data, static_cast<std::streamsize>(size));
        return true;
    }

    std::ostream& m_out;
};

} // namespace

void write_xml_text(byte_sink& out, const_string text, xml_escaping how)
{
    walk_utf8(
        text, [&](char c) { write_ascii(out, c, how); },
        [&](const_string piece) {
            // Turning the sequence down makes the walk treat its bytes one at a time as stray
            // ones, so U+FFFE comes out as \xef\xbf\xbe.
            if (!is_xml_sequence(piece))
                return false;
            out.put(piece);
            return true;
        },
        [&](char c) { write_byte_escape(out, c); });
}

void write_xml_text(std::ostream& out, const_string text, xml_escaping how)
{
    stream_sink sink(out);
    write_xml_text(sink, text, how);
    // Hands on what the sink still holds, so that it reaches the stream before anything the caller
    // writes next, such as the closing quote of an attribute.
    sink.flush();
}

void write_xml_attribute(std::ostream& out, const_string name, const_string value)
{
    out << ' ' << name << "=\"";
    write_xml_text(out, value, xml_escaping::raw_whitespace);
    out << '"';
}

void write_xml_attribute(std::ostream& out, const_string name, unsigned long value)
{
    out << ' ' << name << "=\"" << value << '"';
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
