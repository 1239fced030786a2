/*
 * Parses a filter text into patterns and judges unit paths and labels against them. The
 * constructor sorts the patterns into wildcard and literal ones, for paths and for labels. A path
 * starts at at_root, goes through after once per name, and judge reads the resulting progress;
 * since that progress holds places by pattern index and node number, it is only meaningful to the
 * filter that made it. Wildcard patterns are followed as sets of reached places, so no
 * backtracking is needed.
 */
#include "selection/detail/filter.hpp"

#include "config/usage_error.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// These lie above the byte values 0 to 255, so no character of a name can be taken for one, and
// below 512, so a symbol fits the 9 bits it gets in a child's key.
constexpr int separator = 256;
constexpr int any_run = 257;
constexpr int any_one = 258;

// Goes through unsigned char because a plain char may be negative: the byte 0xE9 must give 233,
// not -23.
int character(char c) { return static_cast<unsigned char>(c); }

usage_error malformed(const_string text, char const* what)
{
    return usage_error("the filter \"" + std::string(text.begin(), text.size()) + "\" is malformed: " + what);
}

// The places of a pattern reached through a '*' from those reached already,
// which may stand before it.
void through_wildcards(std::vector<int> const& symbols, std::vector<bool>& reached)
{
    // One ascending pass is enough, as a place set here is looked at next. There is one place more
    // than there are symbols; the last means the whole pattern has matched.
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
        // A '*' keeps its place to read more, and through_wildcards then opens the place after it.
        // For "a*", reading 'a' leads from place 0 to 1 and on to 2, the end; reading 'b' next
        // keeps 1 and so reaches 2 again.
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

// The byte a "\\x" escape spells with the two characters after it, or -1
// when they are no two hexadecimal digits.
int hex_byte(std::string const& piece, std::size_t at)
{
    int value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        if (i >= piece.size() || !std::isxdigit(static_cast<unsigned char>(piece[i])))
            return -1;
        char const c = static_cast<char>(std::tolower(static_cast<unsigned char>(piece[i])));
        // The character is a hexadecimal digit in lower case here, and digits sort before letters:
        // "2f" gives 2, then 2 * 16 + 15 = 47.
        value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

} // namespace

test_filter::test_filter(const_string text) : m_literal_nodes(1)
{
    // Split at every ',' that no '\\' escapes; the pieces keep their escapes.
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
            // The escaped character is taken along at once, so an escaped ',' does not split:
            // "a\,b" stays one piece.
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
        // Looked for after the '!', so "!@slow" excludes a label while "@!slow" is a label pattern
        // spelling "!slow".
        if (at < piece.size() && piece[at] == '@') {
            p.label = true;
            ++at;
        }
        // Reached by an empty text, by "a,,b", and by a lone "!", "@" or "!@".
        if (at == piece.size())
            throw malformed(text, "it holds an empty pattern");
        // A label has no separators: its '/' is a character like any other.
        for (; at < piece.size(); ++at) {
            char const c = piece[at];
            if (c == '\\') {
                // In range, since the split refused a '\' with nothing after it and kept each pair
                // in one piece.
                char const escaped = piece[++at];
                // An escaped '/', or "\x2f", becomes the character 47 and not the separator, so it
                // matches a '/' inside a name. Without two hexadecimal digits the 'x' stands for
                // itself and what follows is read normally.
                int const byte = escaped == 'x' ? hex_byte(piece, at + 1) : -1;
                if (escaped == 't')
                    p.symbols.push_back(character('\t'));
                else if (escaped == 'n')
                    p.symbols.push_back(character('\n'));
                else if (byte >= 0) {
                    p.symbols.push_back(byte);
                    // Moves to the second digit; the loop's own step passes it.
                    at += 2;
                } else
                    p.symbols.push_back(character(escaped));
            } else if (c == '/' && !p.label)
                p.symbols.push_back(separator);
            else if (c == '*') {
                // A run of '*' matches what one does.
                if (p.symbols.empty() || p.symbols.back() != any_run)
                    p.symbols.push_back(any_run);
                p.has_wildcards = true;
            } else if (c == '?') {
                p.symbols.push_back(any_one);
                p.has_wildcards = true;
            } else
                p.symbols.push_back(character(c));
        }
        m_has_inclusions = m_has_inclusions || !p.exclusion;
        if (p.has_wildcards)
            (p.label ? m_label_patterns : m_path_patterns).push_back(std::move(p));
        else if (p.label)
            add_literal(m_literal_labels[std::string(p.symbols.begin(), p.symbols.end())], p.exclusion);
        else {
            // Neither wildcards nor separators are left in such a pattern, so each symbol is a
            // byte and converts back to a character.
            if (!p.exclusion && std::find(p.symbols.begin(), p.symbols.end(), separator) == p.symbols.end())
                m_plain_names.emplace_back(p.symbols.begin(), p.symbols.end());
            add_literal_path(p);
        }
    }
}

void test_filter::add_literal(literal_end& end, bool exclusion) { (exclusion ? end.excluded : end.included) = true; }

void test_filter::add_literal_path(pattern const& p)
{
    int node = 0;
    for (symbol const s : p.symbols) {
        // The parent's number sits above the symbol's 9 bits, so no two pairs share a key: node 3
        // with 'a' (97) gives 3 * 512 + 97 = 1633.
        std::uint64_t const key = (static_cast<std::uint64_t>(node) << 9) | static_cast<std::uint64_t>(s);
        auto const found = m_literal_children.find(key);
        if (found != m_literal_children.end()) {
            node = found->second;
            continue;
        }
        // Only the part of a path not yet in the tree adds nodes: after "a/b", the pattern "a/c"
        // adds one, for 'c'.
        m_literal_nodes.emplace_back();
        node = static_cast<int>(m_literal_nodes.size() - 1);
        m_literal_children.emplace(key, node);
    }
    add_literal(m_literal_nodes[static_cast<std::size_t>(node)], p.exclusion);
}

int test_filter::literal_step(int from, symbol s) const
{
    // Once a path has left the tree it stays outside, whatever it reads next.
    if (from < 0)
        return from;
    auto const found = m_literal_children.find((static_cast<std::uint64_t>(from) << 9) | static_cast<std::uint64_t>(s));
    return found == m_literal_children.end() ? -1 : found->second;
}

bool test_filter::has_inclusions() const { return m_has_inclusions; }

test_filter::progress test_filter::at_root() const
{
    progress root;
    root.m_at_root = true;
    root.m_literal = 0;
    for (pattern const& p : m_path_patterns) {
        std::vector<bool> reached(p.symbols.size() + 1, false);
        // Place 0 is before the first symbol; a leading '*' may match nothing, so the place after
        // it is reached already.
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
    // The separator is read before each name but the first, so the names "a" and "b" read as "a/b"
    // with no separator at the front. A '/' within a name is read as a character and cannot match
    // it.
    next.m_literal = before.m_at_root ? before.m_literal : literal_step(before.m_literal, separator);
    for (char const c : name)
        next.m_literal = literal_step(next.m_literal, character(c));
    for (std::size_t i = 0; i < m_path_patterns.size(); ++i) {
        pattern const& p = m_path_patterns[i];
        std::vector<bool> reached = before.m_reached[i];
        if (!before.m_at_root)
            reached = step(p.symbols, reached, separator);
        for (char const c : name)
            reached = step(p.symbols, reached, character(c));
        next.m_reached.push_back(std::move(reached));
    }
    return next;
}

test_filter::verdict test_filter::judge(progress const& path, std::vector<std::string> const& labels) const
{
    verdict v{false, false, false};
    auto const take = [&](bool exclusion) { (exclusion ? v.excluded : v.included) = true; };
    // A path that stops at an inner node, such as "a" when only "a/b" was given, finds both flags
    // false there.
    if (path.m_literal >= 0) {
        literal_end const& end = m_literal_nodes[static_cast<std::size_t>(path.m_literal)];
        v.included = end.included;
        v.excluded = end.excluded;
        // Without wildcards a pattern matches one path only.
        v.named = end.included;
    }
    for (std::size_t i = 0; i < m_path_patterns.size(); ++i)
        if (path.m_reached[i].back())
            take(m_path_patterns[i].exclusion);
    for (std::string const& label : labels) {
        auto const found = m_literal_labels.find(label);
        if (found != m_literal_labels.end()) {
            v.included = v.included || found->second.included;
            v.excluded = v.excluded || found->second.excluded;
        }
        for (pattern const& p : m_label_patterns)
            if (matches_label(p.symbols, label))
                take(p.exclusion);
    }
    return v;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
