/*
 * Finds the text for a skipped unit by testing the possible causes in a fixed order, so a unit
 * with several reports only the first.
 */
#include "selection/skip_reason.hpp"

#include "running/skip_record.hpp"
#include "selection/selection.hpp"
#include "tree/unit_paths.hpp"

#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_suite.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

std::string skip_reason(test_unit const& tu, unit_paths const& paths)
{
    if (tu.disabled && !runs_though_disabled(tu))
        return "disabled";
    // Only the first dependency in the list that did not pass is named.
    for (unit_id const id : tu.dependency_ids())
        if (!results_collector.results(id).passed())
            return "dependency \"" + paths.path(id) + "\" did not pass";
    if (std::string const* const why = precondition_failure(tu.id))
        return *why;
    return "not run";
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
