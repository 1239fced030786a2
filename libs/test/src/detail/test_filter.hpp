#ifndef QUORT_TEST_SRC_DETAIL_TEST_FILTER_HPP
#define QUORT_TEST_SRC_DETAIL_TEST_FILTER_HPP

#include <quort/test/basic_cstring.hpp>

#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A comma-separated list of patterns over unit paths. In a pattern, '*'
// matches any run of characters, '/' included, and '?' one character; '\'
// takes the next character as it is. "@NAME" is a pattern over the labels of
// a test case; a '!' first turns a pattern into an exclusion.
class test_filter {
public:
    // Throws usage_error, naming the text, when a pattern is empty or ends in
    // a '\' that escapes nothing.
    explicit test_filter(const_string text);

    // False when the filter has exclusions only, so that it selects every
    // unit it does not exclude.
    bool has_inclusions() const;
    // A pattern that is no exclusion matches the path or one of the labels.
    bool includes(std::string const& path, std::vector<std::string> const& labels) const;
    // An exclusion matches the path or one of the labels.
    bool excludes(std::string const& path, std::vector<std::string> const& labels) const;
    // A pattern that is no exclusion, and no label, is exactly this path.
    bool names(std::string const& path) const;

    struct pattern;

private:
    std::vector<pattern> m_patterns;
};

// One symbol of a path or a pattern: a character (0 to 255), the separator
// between two names, or a wildcard.
using path_symbol = int;

struct test_filter::pattern {
    bool exclusion;
    bool label;
    std::vector<path_symbol> symbols;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
