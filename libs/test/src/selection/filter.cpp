#include "selection/detail/filter.hpp"

#include "config/usage_error.hpp"

#include <algorithm>
#include <cstddef>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

constexpr int separator = 256;
constexpr int any_run = 257;
constexpr int any_one = 258;

int character(char c) { return static_cast<unsigned char>(c); }

usage_error malformed(const_string text, char const* what)
{
    return usage_error("the filter \"" + std::string(text.begin(), text.size()) + "\" is malformed: " + what);
}

// The places of a pattern reached through a '*' from those reached already,
// which may stand before it.
void through_wildcards(std::vector<int> const& symbols, std::vector<bool>& reached)
{
    for (std::size_t at = 0; at < symbols.size(); ++at)
        if (reached[at] && symbols[at] == any_run)
            reached[at + 1] = true;
}

// The places reached from those given by reading one symbol of the path.
std::vector<bool> step(std::vector<int> const& symbols, std::vector<bool> const& reached, int s)
{
    std::vector<bool> next(reached.size(), false);
    for (std::size_t at = 0; at < symbols.size(); ++at) {
        if (!reached[at])
            continue;
        if (symbols[at] == any_run)
            next[at] = true;
        else if (symbols[at] == any_one || symbols[at] == s)
            next[at + 1] = true;
    }
    through_wildcards(symbols, next);
    return next;
}

// A pattern over a label, read whole.
bool matches_label(std::vector<int> const& symbols, std::string const& label)
{
    std::vector<bool> reached(symbols.size() + 1, false);
    reached[0] = true;
    through_wildcards(symbols, reached);
    for (char const c : label)
        reached = step(symbols, reached, character(c));
    return reached.back();
}

} // namespace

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
            pieces.back() += text[++i];
        }
    }

    for (std::string const& piece : pieces) {
        pattern p{false, false, false, {}};
        std::size_t at = 0;
        if (at < piece.size() && piece[at] == '!') {
            p.exclusion = true;
            ++at;
        }
        if (at < piece.size() && piece[at] == '@') {
            p.label = true;
            ++at;
        }
        if (at == piece.size())
            throw malformed(text, "it holds an empty pattern");
        // A label has no separators: its '/' is a character like any other.
        for (; at < piece.size(); ++at) {
            char const c = piece[at];
            if (c == '\\')
                p.symbols.push_back(character(piece[++at]));
            else if (c == '/' && !p.label)
                p.symbols.push_back(separator);
            else if (c == '*' || c == '?') {
                p.symbols.push_back(c == '*' ? any_run : any_one);
                p.has_wildcards = true;
            } else
                p.symbols.push_back(character(c));
        }
        m_patterns.push_back(std::move(p));
    }
}

bool test_filter::has_inclusions() const
{
    return std::any_of(m_patterns.begin(), m_patterns.end(), [](pattern const& p) { return !p.exclusion; });
}

test_filter::progress test_filter::at_root() const
{
    progress root;
    root.m_at_root = true;
    for (pattern const& p : m_patterns) {
        std::vector<bool> reached(p.symbols.size() + 1, false);
        reached[0] = true;
        through_wildcards(p.symbols, reached);
        root.m_reached.push_back(std::move(reached));
    }
    return root;
}

test_filter::progress test_filter::after(progress const& before, const_string name) const
{
    progress next;
    next.m_at_root = false;
    for (std::size_t i = 0; i < m_patterns.size(); ++i) {
        pattern const& p = m_patterns[i];
        std::vector<bool> reached = before.m_reached[i];
        if (!p.label) {
            if (!before.m_at_root)
                reached = step(p.symbols, reached, separator);
            for (char const c : name)
                reached = step(p.symbols, reached, character(c));
        }
        next.m_reached.push_back(std::move(reached));
    }
    return next;
}

test_filter::verdict test_filter::judge(progress const& path, std::vector<std::string> const& labels) const
{
    verdict v{false, false, false};
    for (std::size_t i = 0; i < m_patterns.size(); ++i) {
        pattern const& p = m_patterns[i];
        bool matched = false;
        if (p.label)
            matched = std::any_of(labels.begin(), labels.end(),
                                  [&](std::string const& l) { return matches_label(p.symbols, l); });
        else
            matched = path.m_reached[i].back();
        if (!matched)
            continue;
        (p.exclusion ? v.excluded : v.included) = true;
        // Without wildcards a pattern matches one path only.
        v.named = v.named || (!p.exclusion && !p.label && !p.has_wildcards);
    }
    return v;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
