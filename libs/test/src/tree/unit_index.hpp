#ifndef QUORT_TEST_SRC_TREE_UNIT_INDEX_HPP
#define QUORT_TEST_SRC_TREE_UNIT_INDEX_HPP

#include <quort/test/fwd_decl.hpp>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Every place of the tree below a root suite, in the order of a walk, each
// with its parent. A unit added to several suites has a place in each.
class unit_index {
public:
    static constexpr std::size_t no_parent = static_cast<std::size_t>(-1);

    struct place {
        test_unit const* unit;
        std::size_t parent;
        std::vector<std::size_t> children;
    };

    explicit unit_index(test_suite const& root);

    // The root is the first place; a suite's places follow it, before the
    // places of its next sibling.
    std::vector<place> const& places() const { return m_places; }
    // The places of the unit with this id; none for a unit outside the tree.
    std::vector<std::size_t> const& places_of(unit_id id) const;

private:
    std::vector<place> m_places;
    std::unordered_map<unit_id, std::vector<std::size_t>> m_places_of;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
