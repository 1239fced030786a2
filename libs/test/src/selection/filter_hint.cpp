#include "selection/detail/filter_hint.hpp"

#include <quort/test/unit_test_suite.hpp>

#include "selection/detail/filter.hpp"
#include "tree/unit_index.hpp"

#include <cstddef>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

std::string filter_hint(test_filter const& filter, unit_index const& index)
{
    std::size_t const most = 3;
    std::vector<std::string> paths;
    for (std::string const& name : filter.plain_names())
        for (std::size_t at = 0; at < index.places().size() && paths.size() < most; ++at) {
            unit_index::place const& p = index.places()[at];
            // A case right below the master suite would have been selected.
            if (p.unit->type == case_unit && p.parent != 0 && p.unit->name == name)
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
