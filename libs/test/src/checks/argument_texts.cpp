// The argument texts of a predicate check, cut from the text of its
// parenthesised argument list.
//
// The preprocessor cuts a list at the commas outside parentheses and
// literals; the compiler also keeps together what brackets, braces and
// template argument lists enclose. Brackets and braces are plain to see,
// but whether a '<' opens a template argument list or compares two values
// the text alone cannot always tell. The compiler knows the number of
// arguments, though, so the list is cut at the commas outside parentheses,
// brackets, braces and literals, and neighbouring pieces are joined again
// until that number is met, where a '<' in the first piece and a '>' in the
// last can enclose the commas between them. Lists are tried in this order,
// until one reads as the number of arguments:
//   1. the list as written, with only the angle brackets that have no blank
//      before them, as template argument lists are commonly written;
//   2. the list as written, with every angle bracket;
//   3. and 4. the same with the list as the preprocessor expanded it, where
//      a macro in the list stands for several arguments;
// and failing all of them, the expanded list's pieces, the surplus joined
// into the last argument.
#include <quort/test/detail/checks.hpp>

#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

namespace quort {
namespace test_tools {
namespace tt_detail {

namespace {

// Which angle brackets may enclose commas.
enum angle_reading { unblanked_angles = 0, every_angle = 1 };

// The text between two neighbouring commas of the list's top level.
struct piece {
    std::size_t begin;
    std::size_t end;
    // Whether the piece holds a '<' or a '>' of each reading.
    bool opens[2];
    bool closes[2];
};

bool is_word_char(char c)
{
    auto const byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || c == '_' || byte >= 0x80;
}

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Past the identifier or number that starts at i. A number holds its digit
// separators, points and exponent signs, as the preprocessor reads it.
std::size_t past_word(std::string const& text, std::size_t i)
{
    bool const number = is_digit(text[i]) || text[i] == '.';
    for (++i; i < text.size(); ++i) {
        char const c = text[i];
        char const before = text[i - 1];
        bool const exponent_sign =
            (c == '+' || c == '-') && (before == 'e' || before == 'E' || before == 'p' || before == 'P');
        bool const separator = c == '\'' && i + 1 < text.size() && is_word_char(text[i + 1]);
        if (!is_word_char(c) && !(number && (c == '.' || exponent_sign || separator)))
            break;
    }
    return i;
}

// Past the string or character literal whose quote is at i.
std::size_t past_quoted(std::string const& text, std::size_t i)
{
    char const quote = text[i];
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == quote)
            return i + 1;
    }
    return text.size();
}

// Past the raw string literal whose quote is at i: R"delimiter( ... )delimiter".
std::size_t past_raw_string(std::string const& text, std::size_t i)
{
    std::size_t const open = text.find('(', i);
    if (open == std::string::npos)
        return text.size();
    std::string const close = ")" + text.substr(i + 1, open - i - 1) + "\"";
    std::size_t const end = text.find(close, open + 1);
    return end == std::string::npos ? text.size() : end + close.size();
}

bool is_raw_prefix(std::string const& word)
{
    return word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R";
}

// The length of the operator at i that begins with '<', '>' or '-' and
// cannot be an angle bracket (<<, <=, <=>, >=, >>=, ->); 0 for any other.
std::size_t operator_length(std::string const& text, std::size_t i)
{
    auto const at = [&](std::size_t k, char c) { return i + k < text.size() && text[i + k] == c; };
    switch (text[i]) {
        case '<': return at(1, '<') ? 2 : at(1, '=') ? (at(2, '>') ? 3 : 2) : 0;
        case '>': return at(1, '=') ? 2 : at(1, '>') && at(2, '=') ? 3 : 0;
        case '-': return at(1, '>') ? 2 : 0;
        default: return 0;
    }
}

// Cuts the list's inner text at its top-level commas. False when the
// brackets do not pair up, and so the text is no list's inner text; the
// pieces are cut all the same.
bool cut_at_commas(std::string const& text, std::vector<piece>& pieces)
{
    pieces.assign(1, piece{0, 0, {false, false}, {false, false}});
    int depth = 0;
    bool paired = true;
    for (std::size_t i = 0; i < text.size();) {
        char const c = text[i];
        if (is_word_char(c) || (c == '.' && i + 1 < text.size() && is_digit(text[i + 1]))) {
            std::size_t const end = past_word(text, i);
            bool const raw = end < text.size() && text[end] == '"' && is_raw_prefix(text.substr(i, end - i));
            i = raw ? past_raw_string(text, end) : end;
            continue;
        }
        if (c == '"' || c == '\'') {
            i = past_quoted(text, i);
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            paired = paired && depth > 0;
            depth = depth > 0 ? depth - 1 : 0;
        } else if (depth == 0) {
            if (c == ',') {
                pieces.back().end = i;
                pieces.push_back(piece{i + 1, 0, {false, false}, {false, false}});
            } else if (std::size_t const length = operator_length(text, i)) {
                i += length;
                continue;
            } else if (c == '<' || c == '>') {
                bool* const marks = c == '<' ? pieces.back().opens : pieces.back().closes;
                marks[every_angle] = true;
                if (i > 0 && text[i - 1] != ' ')
                    marks[unblanked_angles] = true;
            }
        }
        ++i;
    }
    pieces.back().end = text.size();
    return paired && depth == 0;
}

std::string trimmed(std::string const& text)
{
    std::size_t const first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The inner text of a parenthesised list; false for any other text.
bool inner_text(char const* list, std::string& inner)
{
    std::string const text = trimmed(list ? list : "");
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    inner = text.substr(1, text.size() - 2);
    return true;
}

// The texts of n arguments made of the pieces, when the angle brackets of
// the reading let them join into n; none otherwise. Of several ways, the
// one whose earlier arguments take the most pieces.
std::vector<std::string> joined_texts(std::string const& text, std::vector<piece> const& pieces, std::size_t n,
                                      angle_reading reading)
{
    std::size_t const count = pieces.size();
    auto const joinable = [&](std::size_t first, std::size_t last) {
        return first == last || (pieces[first].opens[reading] && pieces[last].closes[reading]);
    };
    // splits[i * (n + 1) + g]: pieces i onwards make g arguments.
    std::vector<bool> splits((count + 1) * (n + 1), false);
    splits[count * (n + 1)] = true;
    for (std::size_t i = count; i-- > 0;)
        for (std::size_t g = 1; g <= n; ++g)
            for (std::size_t last = i; last < count && !splits[i * (n + 1) + g]; ++last)
                splits[i * (n + 1) + g] = joinable(i, last) && splits[(last + 1) * (n + 1) + g - 1];
    if (!splits[n])
        return {};
    std::vector<std::string> texts;
    for (std::size_t i = 0, g = n; g > 0; --g) {
        std::size_t last = count - 1;
        while (!(joinable(i, last) && splits[(last + 1) * (n + 1) + g - 1]))
            --last;
        texts.push_back(trimmed(text.substr(pieces[i].begin, pieces[last].end - pieces[i].begin)));
        i = last + 1;
    }
    return texts;
}

// The pieces of the text as they come, the surplus joined into the last
// argument and missing ones empty.
std::vector<std::string> forced_texts(std::string const& text, std::vector<piece> const& pieces, std::size_t n)
{
    std::vector<std::string> texts(n);
    for (std::size_t i = 0; i < n && i < pieces.size(); ++i) {
        std::size_t const end = i + 1 == n ? pieces.back().end : pieces[i].end;
        texts[i] = trimmed(text.substr(pieces[i].begin, end - pieces[i].begin));
    }
    return texts;
}

} // namespace

std::vector<std::string> argument_texts(char const* written_list, char const* expanded_list, std::size_t n)
{
    if (n == 0)
        return {};
    std::string inner;
    std::vector<piece> pieces;
    for (char const* list : {written_list, expanded_list}) {
        if (!inner_text(list, inner) || !cut_at_commas(inner, pieces))
            continue;
        for (angle_reading reading : {unblanked_angles, every_angle}) {
            std::vector<std::string> texts = joined_texts(inner, pieces, n, reading);
            if (!texts.empty())
                return texts;
        }
    }
    if (!inner_text(expanded_list, inner))
        inner = trimmed(expanded_list ? expanded_list : "");
    cut_at_commas(inner, pieces);
    return forced_texts(inner, pieces, n);
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
