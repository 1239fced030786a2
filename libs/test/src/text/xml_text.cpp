/*
 * Writes arbitrary bytes as XML text through a byte sink, in one pass that sorts each position by
 * its lead byte. ASCII goes to write_ascii, which alone looks at the whitespace mode; longer
 * sequences are copied whole if XML can carry them, and otherwise escaped byte by byte. The stream
 * overload wraps the stream in a stream_sink and runs the same loop, so both give the same bytes.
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
    out.put(const_string(text.chars, text.chars + sizeof text.chars));
}

// The length of the valid UTF-8 sequence of two or more bytes at text[at]
// that XML can carry, or 0.
std::size_t multibyte_length(const_string text, std::size_t at)
{
    // A result of 3 means that the two bytes after text[at] exist, so the test below may read
    // them.
    std::size_t const length = utf8_multibyte_length(text, at);
    // U+FFFE and U+FFFF are no XML characters.
    if (length == 3 && static_cast<unsigned char>(text[at]) == 0xEF &&
        static_cast<unsigned char>(text[at + 1]) == 0xBF && static_cast<unsigned char>(text[at + 2]) >= 0xBE)
        return 0;
    return length;
}

void write_ascii(byte_sink& out, char c, xml_escaping how)
{
    switch (c) {
        case '<': out.put("&lt;"); return;
        case '>': out.put("&gt;"); return;
        case '&': out.put("&amp;"); return;
        case '\'': out.put("&apos;"); return;
        case '"': out.put("&quot;"); return;
        // Each whitespace case that breaks out of the switch reaches the put at the end and is
        // written unchanged.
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
            // 0x1b becomes \x1b here, while 0x7f is not below 0x20 and is written as it is.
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

// Does not flush: that is left to the caller, who owns the sink.
void write_xml_text(byte_sink& out, const_string text, xml_escaping how)
{
    std::size_t at = 0;
    while (at < text.size()) {
        auto const lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            write_ascii(out, text[at], how);
            ++at;
            continue;
        }
        std::size_t const length = multibyte_length(text, at);
        // For U+FFFE, EF BF BE, the first byte is escaped here; BF and BE then start no sequence
        // either, which gives \xef\xbf\xbe.
        if (length == 0) {
            write_byte_escape(out, text[at]);
            ++at;
            continue;
        }
        out.put(const_string(text.begin() + at, text.begin() + at + length));
        at += length;
    }
}

void write_xml_text(std::ostream& out, const_string text, xml_escaping how)
{
    stream_sink sink(out);
    write_xml_text(sink, text, how);
    // Passes on what the sink still holds, before the caller writes to the stream again.
    sink.flush();
}

void write_xml_attribute(std::ostream& out, const_string name, const_string value)
{
    out << ' ' << name << "=\"";
    // The value is flushed to the stream by the time this returns, so the closing quote lands
    // after it.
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
