/*
 * Parses a filter text into patterns and tells whether they include, exclude or exactly name a
 * test unit. The constructor splits the text at commas, takes off the '!' and '@' marks and turns
 * the rest of each piece into symbols. The queries turn a path or the labels into symbols as well
 * and compare them with the patterns. Symbols rather than characters keep an escaped '*' or '/'
 * apart from a wildcard or a separator.
 */
#include "detail/test_filter.hpp"

#include "detail/usage_error.hpp"

#include <algorithm>
#include <cstddef>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// These lie above the range of an unsigned char, so no character of a text can equal them.
constexpr path_symbol separator = 256;
constexpr path_symbol any_run = 257;
constexpr path_symbol any_one = 258;

// The cast keeps a char with its high bit set from turning negative.
path_symbol character(char c) { return static_cast<unsigned char>(c); }

// The symbols of an escaped text: in a path pattern an unescaped '/' is the
// separator; the wildcards are symbols of their own only in patterns.
std::vector<path_symbol> symbols_of(std::string const& text, bool wildcards, bool separators)
{
    std::vector<path_symbol> symbols;
    symbols.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        // The escaped character becomes a plain one: "a\/b" gives three characters, "a/b" a
        // separator between two. A '\' at the very end stands for itself.
        if (c == '\\' && i + 1 < text.size())
            symbols.push_back(character(text[++i]));
        else if (c == '/' && separators)
            symbols.push_back(separator);
        else if (c == '*' && wildcards)
            symbols.push_back(any_run);
        else if (c == '?' && wildcards)
            symbols.push_back(any_one);
        else
            symbols.push_back(character(c));
    }
    return symbols;
}

// Wildcard matching that goes back only to the last '*': linear in practice
// and never worse than the product of the lengths.
bool match(std::vector<path_symbol> const& pattern, std::vector<path_symbol> const& text)
{
    std::size_t p = 0;
    std::size_t t = 0;
    // The size of the pattern means that no '*' has been met yet.
    std::size_t star = pattern.size();
    std::size_t star_text = 0;
    while (t < text.size()) {
        // A '?' takes any symbol, a separator included, and so does '*', which can thus span
        // several levels of a path.
        if (p < pattern.size() && (pattern[p] == any_one || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == any_run) {
            star = p++;
            star_text = t;
        } else if (star != pattern.size()) {
            // The last '*' takes one more symbol and the rest is tried again. For "*ab" and "aab",
            // 'b' fails on the second 'a'; '*' then takes the first 'a' and "ab" fits what
            // remains.
            p = star + 1;
            t = ++star_text;
        } else {
            return false;
        }
    }
    // With the text used up, only a '*' can still match, as it may stand for nothing.
    while (p < pattern.size() && pattern[p] == any_run)
        ++p;
    return p == pattern.size();
}

// A label is a plain name: no escapes, no separators.
std::vector<path_symbol> label_symbols(std::string const& label)
{
    std::vector<path_symbol> symbols;
    symbols.reserve(label.size());
    for (char const c : label)
        symbols.push_back(character(c));
    return symbols;
}

usage_error malformed(const_string text, char const* what)
{
    return usage_error("the filter \"" + std::string(text.begin(), text.size()) + "\" is malformed: " + what);
}

template <typename Pred>
bool any_pattern(std::vector<test_filter::pattern> const& patterns, Pred pred)
{
    return std::any_of(patterns.begin(), patterns.end(), pred);
}

} // namespace

// Each piece must hold a pattern, so an empty text, or a comma at its start or end, throws.
test_filter::test_filter(const_string text)
{
    // Split at every ',' that no '\' escapes; the pieces keep their escapes.
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (c == ',') {
            pieces.emplace_back();
            continue;
        }
        pieces.back() += c;
        if (c == '\\') {
            if (i + 1 == text.size())
                throw malformed(text, "a '\\' at its end escapes nothing");
            // Takes the escaped character along, so that "\," does not split and symbols_of later
            // sees the whole pair.
            pieces.back() += text[++i];
        }
    }

    for (std::string& piece : pieces) {
        pattern p{false, false, {}};
        std::size_t start = 0;
        // The order of the marks counts: "!@slow" excludes the label slow, while "@!slow" selects
        // a label called "!slow".
        if (start < piece.size() && piece[start] == '!') {
            p.exclusion = true;
            ++start;
        }
        if (start < piece.size() && piece[start] == '@') {
            p.label = true;
            ++start;
        }
        if (start == piece.size())
            throw malformed(text, "it holds an empty pattern");
        p.symbols = symbols_of(piece.substr(start), true, !p.label);
        m_patterns.push_back(std::move(p));
    }
}

bool test_filter::has_inclusions() const
{
    return any_pattern(m_patterns, [](pattern const& p) { return !p.exclusion; });
}

namespace {

bool matches(test_filter::pattern const& p, std::string const& path, std::vector<std::string> const& labels)
{
    if (!p.label)
        return match(p.symbols, symbols_of(path, false, true));
    // A unit without labels matches no label pattern, so "!@slow" does not exclude it.
    return std::any_of(labels.begin(), labels.end(),
                       [&](std::string const& l) { return match(p.symbols, label_symbols(l)); });
}

} // namespace

bool test_filter::includes(std::string const& path, std::vector<std::string> const& labels) const
{
    return any_pattern(m_patterns, [&](pattern const& p) { return !p.exclusion && matches(p, path, labels); });
}

bool test_filter::excludes(std::string const& path, std::vector<std::string> const& labels) const
{
    return any_pattern(m_patterns, [&](pattern const& p) { return p.exclusion && matches(p, path, labels); });
}

bool test_filter::names(std::string const& path) const
{
    std::vector<path_symbol> const symbols = symbols_of(path, false, true);
    return any_pattern(m_patterns, [&](pattern const& p) { return !p.exclusion && !p.label && p.symbols == symbols; });
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
