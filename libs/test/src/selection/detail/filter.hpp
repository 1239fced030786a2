#ifndef QUORT_TEST_SRC_SELECTION_DETAIL_FILTER_HPP
#define QUORT_TEST_SRC_SELECTION_DETAIL_FILTER_HPP

#include <quort/test/basic_cstring.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A comma-separated list of patterns over unit paths. In a pattern, '*'
// matches any run of characters, '/' included, and '?' one character; "\t",
// "\n" and "\xhh" stand for a tab, a newline and the byte hh, as a listing
// writes them, and '\' takes any other next character as it is. "@NAME" is a
// pattern over the labels of a test case; a '!' first turns a pattern into
// an exclusion.
//
// A path is read name by name from the root down, so that judging every unit
// of a tree costs time in proportion to the names, however deep suites nest.
// Patterns without wildcards are looked up rather than matched: all of them
// together are one tree of the paths they spell, which a path walks down
// once, however many there are.
class test_filter {
public:
    // Throws usage_error, naming the text, when a pattern is empty or ends in
    // a '\' that escapes nothing.
    explicit test_filter(const_string text);

    // False when the filter has exclusions only, so that it selects every
    // unit it does not exclude.
    bool has_inclusions() const;

    // How far each path pattern has got along a path: the set of places in
    // the pattern that the path read so far can lead to.
    class progress {
        friend class test_filter;
        // Per pattern with wildcards, the places reached.
        std::vector<std::vector<bool>> m_reached;
        // Where the path stands in the tree of literal paths; none once it
        // has left it.
        int m_literal;
        bool m_at_root;
    };

    // Before the first name of a path.
    progress at_root() const;
    // After one more name of the path, which is the first when the progress
    // is at the root.
    progress after(progress const& before, const_string name) const;

    struct verdict {
        // A pattern that is no exclusion matches the path or a label.
        bool included;
        // An exclusion matches the path or a label.
        bool excluded;
        // A pattern that is no exclusion, and no label, is exactly the path.
        bool named;
    };
    verdict judge(progress const& path, std::vector<std::string> const& labels) const;

    // The names the patterns spell that are one name, without wildcards,
    // exclusion or label: what a user takes for a case's name alone.
    std::vector<std::string> const& plain_names() const { return m_plain_names; }

private:
    // One symbol of a pattern or a path: a character (0 to 255), the
    // separator between two names, or a wildcard.
    using symbol = int;

    struct pattern {
        bool exclusion;
        bool label;
        bool has_wildcards;
        std::vector<symbol> symbols;
    };

    // A place in the tree of literal paths: which patterns end there.
    struct literal_end {
        bool included = false;
        bool excluded = false;
    };

    static void add_literal(literal_end& end, bool exclusion);
    void add_literal_path(pattern const& p);
    int literal_step(int from, symbol s) const;

    // Path and label patterns with wildcards.
    std::vector<pattern> m_path_patterns;
    std::vector<pattern> m_label_patterns;
    // Label patterns without wildcards, by the label they spell.
    std::unordered_map<std::string, literal_end> m_literal_labels;
    // The literal path patterns: node 0 is the empty path, and each child is
    // found by its parent's number and the symbol that leads to it.
    std::vector<literal_end> m_literal_nodes;
    std::unordered_map<std::uint64_t, int> m_literal_children;
    bool m_has_inclusions = false;
    std::vector<std::string> m_plain_names;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
