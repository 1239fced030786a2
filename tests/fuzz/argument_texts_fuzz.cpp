// argument_texts of any list texts: the first byte gives the number of
// arguments (0 to 7), the rest up to the first newline is the list as
// written, what follows it the list as expanded. Whatever the texts, there
// is one argument text per argument, each cut from one of the two lists and
// without blanks at either end.
#include "fuzz_input.hpp"

#include <quort/test/detail/checks.hpp>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using quort_fuzz::require;

    if (size == 0)
        return 0;
    std::size_t const count = data[0] % 8u;
    std::string const rest(reinterpret_cast<char const*>(data + 1), size - 1);
    std::size_t const newline = rest.find('\n');
    // The texts reach the checks as C strings, so a NUL ends each.
    std::string const written = rest.substr(0, newline).c_str();
    std::string const expanded = newline == std::string::npos ? written : rest.substr(newline + 1).c_str();

    std::vector<std::string> const texts =
        quort::test_tools::tt_detail::argument_texts(written.c_str(), expanded.c_str(), count);
    require(texts.size() == count, "one text per argument");
    for (std::string const& text : texts) {
        require(written.find(text) != std::string::npos || expanded.find(text) != std::string::npos,
                "each text is cut from one of the lists");
        require(text.empty() || (text.front() != ' ' && text.back() != ' '), "no blank at either end");
    }
    return 0;
}
