// output_test_stream::match_pattern against any pattern file. The input up
// to its first NUL is the pattern file; the rest, cut at every \x01, are the
// texts written before each match_pattern call. Each verdict and message
// must be the one a plain reading of the pattern gives: carriage returns
// skipped before each compared character, the first mismatch reported with
// up to five characters of each side, then the rest of the text's length
// skipped. An input starting with \x02 checks save mode instead: the file
// then holds exactly the texts, in order.
#include "fuzz_input.hpp"

#include <quort/test/output_test_stream.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

namespace {

// The pattern file as match mode reads it.
class pattern_reader {
public:
    explicit pattern_reader(std::string text) : m_text(std::move(text)) {}

    // One character, or false once the end is reached; the end is sticky.
    bool get(char& c)
    {
        if (m_failed || m_pos == m_text.size()) {
            m_failed = true;
            return false;
        }
        c = m_text[m_pos++];
        return true;
    }

    bool next(char& c)
    {
        bool got = get(c);
        while (got && c == '\r')
            got = get(c);
        return got;
    }

    void skip(std::size_t n)
    {
        char c = 0;
        for (std::size_t i = 0; i < n && get(c); ++i) {
        }
    }

private:
    std::string m_text;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

// The verdict and message match mode must give for one text.
bool expected_match(pattern_reader& pattern, std::string const& text, std::string& message)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = 0;
        bool const got = pattern.next(c);
        if (got && c == text[i])
            continue;
        std::size_t const n = std::min<std::size_t>(5, text.size() - i);
        std::ostringstream m;
        m << "Mismatch at position " << i << "\n..." << text.substr(i, n) << "...\n...";
        if (got) {
            m << c;
            for (std::size_t k = 1; k < n && pattern.next(c); ++k)
                m << c;
        }
        m << "...";
        message = m.str();
        pattern.skip(text.size() - i - n);
        return false;
    }
    return true;
}

std::string const& scratch_file()
{
    static std::string const name = [] {
        char path[] = "/tmp/quort_pattern_fuzz_XXXXXX";
        int const fd = mkstemp(path);
        if (fd < 0)
            quort_fuzz::fail("a scratch file can be made");
        close(fd);
        return std::string(path);
    }();
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using quort::test_tools::output_test_stream;
    using quort_fuzz::require;

    std::string const input(reinterpret_cast<char const*>(data), size);
    std::string const& file = scratch_file();

    if (!input.empty() && input[0] == '\x02') {
        std::vector<std::string> const texts = quort_fuzz::split(data + 1, size - 1, '\x01');
        {
            output_test_stream out(file, false);
            for (std::string const& text : texts) {
                out << text;
                require(out.match_pattern().value(), "save mode always passes");
            }
        }
        std::ifstream saved(file, std::ios_base::binary);
        std::string const content((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        std::string all;
        for (std::string const& text : texts)
            all += text;
        require(content == all, "save mode writes exactly the texts");
        return 0;
    }

    std::size_t const cut = std::min(input.find('\0'), input.size());
    std::string const pattern_text = input.substr(0, cut);
    std::vector<std::string> texts;
    if (cut < input.size())
        texts = quort_fuzz::split(data + cut + 1, size - cut - 1, '\x01');

    {
        std::ofstream pattern(file, std::ios_base::binary | std::ios_base::trunc);
        pattern << pattern_text;
    }

    output_test_stream out(file, true);
    pattern_reader model(pattern_text);
    for (std::string const& text : texts) {
        out << text;
        std::string expected_message;
        bool const expected = expected_match(model, text, expected_message);
        quort::test_tools::predicate_result const result = out.match_pattern();
        require(result.value() == expected, "the verdict is the plain reading's");
        if (!expected)
            require(result.has_message() && result.message_text() == expected_message,
                    "the mismatch message is the plain reading's");
        require(out.is_empty().value(), "a match flushes the stream");
    }
    return 0;
}
