#include "registration/dependency_cycles.hpp"

#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "config/setup_error.hpp"
#include "tree/stored_order.hpp"
#include "tree/unit_index.hpp"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Two nodes for each place of the tree: its start, which waits for the
// units it depends on and for the start of the suite around it, and its
// end, which waits for its start and the ends of what it holds.
class waiting_graph {
public:
    explicit waiting_graph(unit_index const& index) : m_edges(2 * index.places().size())
    {
        std::vector<unit_index::place> const& places = index.places();
        for (std::size_t at = 0; at < places.size(); ++at) {
            unit_index::place const& p = places[at];
            for (unit_id const id : p.unit->dependency_ids())
                for (std::size_t const dependency : index.places_of(id))
                    m_edges[start(at)].push_back({end(dependency), true});
            if (p.parent != unit_index::no_parent)
                m_edges[start(at)].push_back({start(p.parent), false});
            m_edges[end(at)].push_back({start(at), false});
            for (std::size_t const child : index.children(at))
                m_edges[end(at)].push_back({end(child), false});
        }
    }

    // The places along the dependencies of a cycle, the first again last;
    // empty when there is none.
    std::vector<std::size_t> find_cycle() const
    {
        enum : char { unseen, open, done };
        std::vector<char> state(m_edges.size(), unseen);
        // The walk keeps its own stack, as trees may be deeper than the call
        // stack allows: each frame is a node and its next edge.
        std::vector<std::pair<std::size_t, std::size_t>> path;
        for (std::size_t root = 0; root < m_edges.size(); ++root) {
            if (state[root] != unseen)
                continue;
            state[root] = open;
            path.push_back({root, 0});
            while (!path.empty()) {
                std::size_t const node = path.back().first;
                std::size_t& next = path.back().second;
                if (next == m_edges[node].size()) {
                    state[node] = done;
                    path.pop_back();
                    continue;
                }
                std::size_t const to = m_edges[node][next++].to;
                if (state[to] == open)
                    return cycle_through(path, to);
                if (state[to] == unseen) {
                    state[to] = open;
                    path.push_back({to, 0});
                }
            }
        }
        return {};
    }

private:
    struct edge {
        std::size_t to;
        // A dependency of the unit, rather than a wait the tree makes.
        bool dependency;
    };

    static std::size_t start(std::size_t at) { return 2 * at; }
    static std::size_t end(std::size_t at) { return 2 * at + 1; }

    // The cycle is the part of the path from the node reached again; it is
    // named by the units whose dependencies it follows.
    std::vector<std::size_t> cycle_through(std::vector<std::pair<std::size_t, std::size_t>> const& path,
                                           std::size_t again) const
    {
        std::size_t from = 0;
        while (path[from].first != again)
            ++from;
        std::vector<std::size_t> places;
        for (std::size_t i = from; i < path.size(); ++i) {
            std::size_t const node = path[i].first;
            edge const& taken = m_edges[node][path[i].second - 1];
            if (!taken.dependency)
                continue;
            // A unit the cycle reached through the tree, a suite's own, is
            // named before the unit it waits for.
            if (places.empty() || places.back() != node / 2)
                places.push_back(node / 2);
            places.push_back(taken.to / 2);
        }
        // Every cycle follows a dependency: the tree alone makes none. Start
        // the text where the first one leaves; it closes where it began.
        if (!places.empty() && places.front() != places.back())
            places.push_back(places.front());
        return places;
    }

    std::vector<std::vector<edge>> m_edges;
};

// Finds whether a unit of the tree declares a dependency, in the stored
// order, so that the walk draws no numbers from a random order's generator.
class dependency_finder : public test_tree_visitor {
public:
    void visit(test_case const& tc) override { found = found || !tc.dependency_ids().empty(); }

    bool test_suite_start(test_suite const& ts) override
    {
        found = found || !ts.dependency_ids().empty();
        return !found;
    }

    bool found = false;
};

std::string path_text(unit_index const& index, std::size_t at)
{
    std::string const path = index.path(at);
    return path.empty() ? index.places()[at].unit->name : path;
}

} // namespace

void check_dependency_cycles(test_suite const& master)
{
    // Only a dependency closes a cycle: a tree without one needs no index
    // and no graph, which for large trees cost more than the rest of the
    // start-up.
    dependency_finder finder;
    traverse_in_stored_order(master, finder);
    if (!finder.found)
        return;
    unit_index const index(master);
    std::vector<std::size_t> const cycle = waiting_graph(index).find_cycle();
    if (cycle.empty())
        return;
    std::string text = "test units depend on each other in a cycle: ";
    for (std::size_t i = 0; i < cycle.size(); ++i)
        text += (i == 0 ? "" : " -> ") + path_text(index, cycle[i]);
    throw setup_error(text);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
