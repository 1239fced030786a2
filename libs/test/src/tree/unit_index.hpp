#ifndef QUORT_TEST_SRC_TREE_UNIT_INDEX_HPP
#define QUORT_TEST_SRC_TREE_UNIT_INDEX_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A name as it is written in a path or a pattern: a '\' before each '/',
// ',', '*', '?', '!', '@' and '\'; a tab as \t, a newline as \n and any
// other control character as \xhh.
std::string escaped_unit_name(const_string name);

// Adds a name to a path, escaped, after a '/' unless the path is empty. Every
// path of a unit is written this way, from the first name below the root.
void append_to_path(std::string& path, const_string name);

// Every place of the tree below a root suite, in the order of a walk, each
// with its parent. A unit added to several suites has a place in each.
// Positions are 32 bits wide, as unit ids are: the index of a tree of a
// million cases takes 24 bytes a place.
class unit_index {
public:
    static constexpr std::uint32_t no_parent = static_cast<std::uint32_t>(-1);

    struct place {
        test_unit const* unit;
        std::uint32_t parent;
        // One past the last place of what the place holds: a suite's places
        // are its own and those that follow up to here.
        std::uint32_t end;
    };

    // The places of one unit, in the order of the walk.
    class place_range {
    public:
        place_range(std::uint32_t const* first, std::uint32_t const* last) : m_first(first), m_last(last) {}

        std::uint32_t const* begin() const { return m_first; }
        std::uint32_t const* end() const { return m_last; }
        bool empty() const { return m_first == m_last; }
        std::size_t front() const { return *m_first; }

    private:
        std::uint32_t const* m_first;
        std::uint32_t const* m_last;
    };

    // The places of a suite's children, in the order of the walk: each
    // follows the end of the one before.
    class child_range {
    public:
        class iterator {
        public:
            iterator(std::vector<place> const& places, std::size_t at) : m_places(&places), m_at(at) {}

            std::size_t operator*() const { return m_at; }
            iterator& operator++()
            {
                m_at = (*m_places)[m_at].end;
                return *this;
            }
            bool operator!=(iterator const& other) const { return m_at != other.m_at; }

        private:
            std::vector<place> const* m_places;
            std::size_t m_at;
        };

        child_range(std::vector<place> const& places, std::size_t at) : m_places(places), m_at(at) {}

        iterator begin() const { return iterator(m_places, m_at + 1); }
        iterator end() const { return iterator(m_places, m_places[m_at].end); }

    private:
        std::vector<place> const& m_places;
        std::size_t m_at;
    };

    explicit unit_index(test_suite const& root);

    // The root is the first place; a suite's places follow it, before the
    // places of its next sibling.
    std::vector<place> const& places() const { return m_places; }
    // The places of the unit with this id; none for a unit outside the tree.
    place_range places_of(unit_id id) const;
    // The places of the children of the unit at this place.
    child_range children(std::size_t at) const { return child_range(m_places, at); }

    // The names of the place and of the suites above it, below the root;
    // empty for the root.
    std::string path(std::size_t at) const;

private:
    static constexpr std::size_t no_slot = static_cast<std::size_t>(-1);

    // A unit's slot: its id's offset from the lowest id of its kind in the
    // tree, the suites' slots first; no_slot for an id outside those.
    std::size_t slot_of(unit_id id) const;

    std::vector<place> m_places;
    // By kind, suites first: the lowest id in the tree and how many slots
    // from it up to the highest.
    unit_id m_lowest_id[2] = {0, 0};
    std::size_t m_slots[2] = {0, 0};
    // Where each slot's places start in m_place_list, and one entry more
    // that ends the last slot's: two flat tables rather than one per unit.
    std::vector<std::uint32_t> m_first_place;
    std::vector<std::uint32_t> m_place_list;
};

// The units of an index by their paths.
class unit_path_lookup {
public:
    // The index must outlive the lookup.
    explicit unit_path_lookup(unit_index const& index);

    // The unit whose path is exactly this text, the first registered of
    // those that share it; null when it names none.
    test_unit const* find(const_string path) const;

private:
    unit_index const& m_index;
    // The places by a hash of their paths' texts.
    std::unordered_multimap<std::uint64_t, std::size_t> m_places_by_hash;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
