#ifndef QUORT_TEST_SRC_TREE_UNIT_PATHS_HPP
#define QUORT_TEST_SRC_TREE_UNIT_PATHS_HPP

#include "tree/unit_index.hpp"

#include <quort/test/fwd_decl.hpp>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Where the units of a run sit: the suite of each and the cases of a suite,
// and their paths. Units know no parent, so whatever needs the place of a
// unit the run does not enter (the contents of a skipped suite, the suites
// above a case) keeps one of these. A unit in several suites counts in the
// first.
class unit_paths {
public:
    // Indexes the master suite's tree afresh; without a master suite, a
    // unit's path holds only the units it was told of. The walk draws from
    // the random order as every walk does, so it must come before the run
    // seeds it.
    void index();
    // A unit the index does not hold, made while the run goes on.
    void learn(unit_id id, unit_id parent);

    bool knows(unit_id id) const;
    // invalid_unit_id for the master suite and for units it does not know.
    unit_id parent(unit_id id) const;
    // In the order of the walk; none for a case or an unknown unit.
    std::vector<test_unit const*> children(unit_id suite) const;

    // The names from below the master suite down to the unit, each written
    // as a path writes it, joined by '/'; the master suite's own name for
    // the master suite itself.
    std::string path(unit_id id) const;
    // The same names as they are, joined by '.'.
    std::string dotted_path(unit_id id) const;

private:
    std::string joined_names(unit_id id, bool dotted) const;

    std::unique_ptr<unit_index> m_index;
    std::unordered_map<unit_id, unit_id> m_learned_parents;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
