/*
 * Collects what a test writes into a string stream and compares it with an expected value, or with
 * a pattern file that it can also write anew. Each check first copies the stream's buffer into the
 * synced text, judges that copy, and then, if asked, empties both. The pattern file stays open
 * between checks and keeps its position, so successive matches work through it piece by piece.
 */
#include <quort/test/output_test_stream.hpp>

#include <quort/test/test_tools.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include "running/library_check_file.hpp"

#include <algorithm>
#include <fstream>
#include <string>

namespace quort {
namespace test_tools {

struct output_test_stream::pattern_context {
    std::fstream m_pattern_file;
    bool m_match_mode = true;
    // The buffer as the last sync() saw it. The checks and the failure message both read this
    // copy, so they agree on the text.
    std::string m_synced_text;

    // End of file is set by a read that finds nothing, so the last character of the file still
    // counts as read.
    bool read_failed() const { return m_pattern_file.fail() || m_pattern_file.eof(); }

    // Carriage returns in the pattern are skipped, so CR LF files match LF
    // output.
    char next_pattern_char()
    {
        // After a failed read the result means nothing, so callers ask read_failed() before they
        // use it.
        char c = 0;
        m_pattern_file.get(c);
        // Without the second condition a file ending in a carriage return would loop here for
        // ever, as c would keep that value.
        while (c == '\r' && !read_failed())
            m_pattern_file.get(c);
        return c;
    }
};

output_test_stream::output_test_stream(unit_test::const_string pattern_file_name, bool match_or_save)
    : std::ostringstream(std::ios_base::out),
      m_context(new pattern_context)
{
    // With no name the file stays closed, and match_pattern() then reports an I/O failure.
    if (!pattern_file_name.is_empty()) {
        std::string const name(pattern_file_name.begin(), pattern_file_name.end());
        // A failed open leaves the file stream failed.
        m_context->m_pattern_file.open(name,
                                       match_or_save ? std::ios_base::in : std::ios_base::out | std::ios_base::trunc);
        wrap_stringstream descr;
        descr << "Couldn't open pattern file " << name << " for " << (match_or_save ? "reading" : "writing");
        using unit_test::ut_detail::library_check_file;
        using unit_test::ut_detail::library_component;
        tt_detail::check_impl(m_context->m_pattern_file.is_open(), descr,
                              library_check_file(library_component::output_test_stream), __LINE__, tt_detail::tl_warn,
                              tt_detail::ct_pred_msg, 0);
    }
    m_context->m_match_mode = match_or_save;
}

output_test_stream::~output_test_stream() = default;

predicate_result output_test_stream::verdict(bool passed, bool flush_stream)
{
    predicate_result res(passed);
    // The message has to be built before the flush below, which clears the text it quotes.
    if (!passed)
        res.message() << "Output content: \"" << m_context->m_synced_text << '"';
    if (flush_stream)
        flush();
    return res;
}

predicate_result output_test_stream::is_empty(bool flush_stream)
{
    sync();
    return verdict(m_context->m_synced_text.empty(), flush_stream);
}

predicate_result output_test_stream::check_length(std::size_t length_, bool flush_stream)
{
    sync();
    return verdict(m_context->m_synced_text.size() == length_, flush_stream);
}

predicate_result output_test_stream::is_equal(unit_test::const_string arg, bool flush_stream)
{
    sync();
    return verdict(unit_test::const_string(m_context->m_synced_text) == arg, flush_stream);
}

predicate_result output_test_stream::match_pattern(bool flush_stream)
{
    sync();
    predicate_result result(true);
    pattern_context& ctx = *m_context;
    std::string const& text = ctx.m_synced_text;

    if (!ctx.m_pattern_file.is_open()) {
        result = false;
        result.message() << "I/O failure";
    } else if (!ctx.m_match_mode) {
        ctx.m_pattern_file.write(text.data(), static_cast<std::streamsize>(text.size()));
        ctx.m_pattern_file.flush();
    } else {
        // Only as many pattern characters are read as there is text, so the text may be a mere
        // prefix of what remains and the next call goes on from there: "ab" and then "cd" match a
        // file holding "abcd".
        for (std::size_t i = 0; i < text.size(); ++i) {
            char const c = ctx.next_pattern_char();
            bool const got = !ctx.read_failed();
            if (got && text[i] == c)
                continue;

            result = false;
            // At most five characters are shown, fewer near the end: a mismatch at 9 in a text of
            // 12 gives n = 3.
            std::size_t const n = std::min<std::size_t>(5, text.size() - i);
            wrap_stringstream& msg = result.message();
            msg << "Mismatch at position " << i << '\n' << "..." << text.substr(i, n) << "..." << '\n' << "...";
            if (got) {
                msg << c;
                // Starts at 1 because c, already read, is the first of the n pattern characters.
                for (std::size_t k = 1; k < n; ++k) {
                    char const next = ctx.next_pattern_char();
                    if (ctx.read_failed())
                        break;
                    msg << next;
                }
            }
            msg << "...";
            // Keep the file about where a full comparison would have left it.
            ctx.m_pattern_file.ignore(static_cast<std::streamsize>(text.size() - i - n));
            break;
        }
    }

    if (flush_stream)
        flush();
    return result;
}

// Discards the text instead of passing it on to a device. The formatting flags of the stream stay
// as they are.
void output_test_stream::flush()
{
    str(std::string());
    m_context->m_synced_text.clear();
}

void output_test_stream::sync() { m_context->m_synced_text = str(); }

std::size_t output_test_stream::length()
{
    sync();
    return m_context->m_synced_text.size();
}

} // namespace test_tools
} // namespace quort
