#ifndef QUORT_TEST_SRC_DETAIL_UNIT_TREE_HPP
#define QUORT_TEST_SRC_DETAIL_UNIT_TREE_HPP

#include <quort/test/fwd_decl.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The parent of every unit below the master suite and the children of every
// suite, and the paths made from them. Units know no parent, so whatever
// needs the place of a unit the run does not enter (the contents of a
// skipped suite, the suites above a case) keeps one of these.
class unit_tree {
public:
    // Forgets what it knew and walks the master suite. The walk draws from
    // the random order as every walk does, so it must come before the run
    // seeds it.
    void build();
    // A unit the walk did not see, made while the run goes on.
    void add(unit_id id, unit_id parent);

    bool knows(unit_id id) const { return m_nodes.count(id) != 0; }
    // invalid_unit_id for the master suite and for units it does not know.
    unit_id parent(unit_id id) const;
    // In the order of the walk; empty for a case or an unknown unit.
    std::vector<unit_id> const& children(unit_id suite) const;

    // The names from below the master suite down to the unit, joined by '/',
    // with a backslash before each '/', ',', '*', '?', '!', '@' and '\' in a
    // name; the master suite's own name for the master suite itself.
    std::string path(unit_id id) const;
    // The same names as they are, joined by '.'.
    std::string dotted_path(unit_id id) const;

private:
    struct node {
        unit_id parent = invalid_unit_id;
        std::vector<unit_id> children;
    };

    std::string joined_names(unit_id id, bool dotted) const;

    std::unordered_map<unit_id, node> m_nodes;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
