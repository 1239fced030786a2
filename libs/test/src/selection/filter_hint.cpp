#include "selection/detail/filter_hint.hpp"

#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "selection/detail/filter.hpp"
#include "tree/stored_order.hpp"
#include "tree/unit_index.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Each case's place in the stored order, whatever the random setting.
class stored_order_recorder : public test_tree_visitor {
public:
    void visit(test_case const& tc) override { ordinals.emplace(tc.id, ordinals.size()); }

    std::unordered_map<unit_id, std::size_t> ordinals;
};

} // namespace

std::string filter_hint(test_filter const& filter, unit_index const& index)
{
    std::size_t const most = 3;
    stored_order_recorder stored;
    traverse_in_stored_order(*index.places()[0].unit, stored);

    // Per plain name in the filter's order, its cases in the stored order.
    std::vector<std::string> paths;
    for (std::string const& name : filter.plain_names()) {
        std::vector<std::size_t> places;
        for (std::size_t at = 0; at < index.places().size(); ++at) {
            unit_index::place const& p = index.places()[at];
            // A case right below the master suite would have been selected.
            if (p.unit->type == case_unit && p.parent != 0 && p.unit->name == name)
                places.push_back(at);
        }
        std::stable_sort(places.begin(), places.end(), [&](std::size_t x, std::size_t y) {
            return stored.ordinals[index.places()[x].unit->id] < stored.ordinals[index.places()[y].unit->id];
        });
        for (std::size_t at : places)
            if (paths.size() < most)
                paths.push_back(index.path(at));
    }
    if (paths.empty())
        return std::string();
    std::string hint = "; did you mean ";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i != 0)
            hint += i + 1 == paths.size() ? " or " : ", ";
        hint += '"' + paths[i] + '"';
    }
    return hint + '?';
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
