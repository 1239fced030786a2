/*
 * Answers where a unit sits by asking two sources in turn: a snapshot of the master suite's tree,
 * then a map of parents told one by one. Paths come from climbing parent links through both, so a
 * learned unit below an indexed suite still gets its full path.
 */
#include "tree/unit_paths.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "tree/registry.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

void unit_paths::index()
{
    // A run without a master suite has nothing to index.
    unit_id const master = master_suite_id();
    m_index.reset(master == invalid_unit_id ? nullptr : new unit_index(framework::get<test_suite>(master)));
    // Forgets learned parents too, so learn() must follow index(), not precede it.
    m_learned_parents.clear();
}

// Learning an id again replaces its parent, but an indexed place still takes precedence.
void unit_paths::learn(unit_id id, unit_id parent) { m_learned_parents[id] = parent; }

bool unit_paths::knows(unit_id id) const
{
    return (m_index && !m_index->places_of(id).empty()) || m_learned_parents.count(id) != 0;
}

unit_id unit_paths::parent(unit_id id) const
{
    if (m_index && !m_index->places_of(id).empty()) {
        std::size_t const parent = m_index->places()[m_index->places_of(id).front()].parent;
        return parent == unit_index::no_parent ? invalid_unit_id : m_index->places()[parent].unit->id;
    }
    auto const learned = m_learned_parents.find(id);
    return learned == m_learned_parents.end() ? invalid_unit_id : learned->second;
}

std::vector<test_unit const*> unit_paths::children(unit_id suite) const
{
    std::vector<test_unit const*> units;
    if (!m_index || m_index->places_of(suite).empty())
        return units;
    // Learned units are not in the index, so they are missing here even when their parent is this
    // suite.
    for (std::size_t const child : m_index->children(m_index->places_of(suite).front()))
        units.push_back(m_index->places()[child].unit);
    return units;
}

std::string unit_paths::path(unit_id id) const { return joined_names(id, false); }

std::string unit_paths::dotted_path(unit_id id) const { return joined_names(id, true); }

std::string unit_paths::joined_names(unit_id id, bool dotted) const
{
    unit_id const master = master_suite_id();
    if (id == master)
        return framework::get(master, suite_unit).name;

    std::vector<unit_id> chain;
    // Climbs from the unit and stops before the master suite, or where no parent is known.
    for (unit_id at = id; at != invalid_unit_id && at != master; at = parent(at))
        chain.push_back(at);

    std::string path;
    // The chain runs innermost first, hence the reversal: case "a/b" in suite "s" gives s/a\/b, or
    // s.a/b when dotted.
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        std::string const& name = framework::get(*at, any_unit).name;
        if (dotted)
            path += (path.empty() ? "" : ".") + name;
        else
            append_to_path(path, name);
    }
    return path;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
