/*
 * Names the cases of a test case that is run over a list of types. make_cases takes each name from
 * the list as written in the source, if there is one, and otherwise from the demangled type; the
 * detail text is the demangled type in both cases.
 */
#include <quort/test/template_test_case.hpp>

#include "foundation/demangle.hpp"

#include <cstring>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The argument without blanks around it and, when it is parenthesised
// whole, without its parentheses.
std::string written_type(char const* begin, char const* end)
{
    while (begin != end && is_blank(*begin))
        ++begin;
    while (end != begin && is_blank(end[-1]))
        --end;
    // The first parenthesis must close at the very end: "(int)" is unwrapped, while in "(a)(b)"
    // the depth is back at 0 too early and the text stays whole. The recursion also strips
    // "((int))".
    if (end - begin >= 2 && *begin == '(' && end[-1] == ')') {
        int depth = 0;
        char const* closing = begin;
        for (; closing != end; ++closing) {
            depth += *closing == '(' ? 1 : *closing == ')' ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (closing == end - 1)
            return written_type(begin + 1, end - 1);
    }
    return std::string(begin, end);
}

} // namespace

std::vector<std::string> written_type_names(char const* written_list)
{
    // The preprocessor splits arguments at the commas outside parentheses
    // only; quotes cannot be part of a type.
    std::vector<std::string> names;
    char const* start = written_list;
    int depth = 0;
    // "int, (std::pair<int, long>)" gives "int" and "std::pair<int, long>". The terminator ends
    // the last name, so an empty list gives one empty name.
    for (char const* c = written_list;; ++c) {
        if (*c == '\0' || (*c == ',' && depth == 0)) {
            names.push_back(written_type(start, c));
            if (*c == '\0')
                break;
            start = c + 1;
        } else if (*c == '(') {
            ++depth;
        } else if (*c == ')') {
            --depth;
        }
    }
    return names;
}

std::string type_name(std::type_info const& type) { return demangled_name(type); }

void typed_case_generator::make_cases(generated_cases& cases) const
{
    std::vector<std::string> names;
    if (m_written_list)
        names = written_type_names(m_written_list);
    // Names, types and bodies run in parallel, so a written list must split into at least m_count
    // names.
    for (std::size_t i = 0; i < m_count; ++i) {
        cases.add(m_written_list ? names[i] : type_name(*m_types[i]), callback0<unused>(m_bodies[i]));
        std::type_info const* const type = m_types[i];
        cases.add_detail("type", callback0<std::string>([type] { return type_name(*type); }));
    }
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
