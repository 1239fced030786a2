#include <quort/test/test_tree_visitor.hpp>

#include <quort/test/framework.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "tree/taking_part.hpp"
#include "tree/detail/unit_id_layout.hpp"
#include "tree/stored_order.hpp"

#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

namespace quort {
namespace unit_test {

namespace {

// One entered suite of a walk: the children still to visit.
struct suite_frame {
    test_suite const* suite;
    // The shuffled copy of the children, used while the random order is on.
    std::vector<unit_id> shuffled;
    bool in_stored_order;
    // A suite that takes part in no run is still walked, unseen by the
    // visitor, while the order is random: its shuffles draw the numbers
    // they draw in a walk of the whole tree, so that leaving units out of a
    // run keeps the order of the others.
    bool unseen;
    std::size_t next;
};

// Set while traverse_in_stored_order walks: its walk draws no numbers.
bool s_in_stored_order = false;

} // namespace

void ut_detail::traverse_in_stored_order(test_unit const& tu, test_tree_visitor& visitor)
{
    bool const outer = std::exchange(s_in_stored_order, true);
    try {
        traverse_test_tree(tu, visitor);
    } catch (...) {
        s_in_stored_order = outer;
        throw;
    }
    s_in_stored_order = outer;
}

void traverse_test_tree(test_case const& tc, test_tree_visitor& visitor)
{
    if (ut_detail::takes_part_in_run(tc.id))
        visitor.visit(tc);
}

void traverse_test_tree(test_suite const& suite, test_tree_visitor& visitor)
{
    if (!ut_detail::takes_part_in_run(suite.id) || !visitor.test_suite_start(suite))
        return;

    // The entered suites live on a stack of their own rather than on the
    // call stack, so that suites nested as deep as the registry allows need
    // no more call stack than a flat tree.
    std::vector<suite_frame> entered;
    auto const enter = [&](test_suite const& ts, bool unseen) {
        suite_frame frame{&ts, {}, s_in_stored_order || runtime_config::random_seed() == 0, unseen, 0};
        if (!frame.in_stored_order) {
            frame.shuffled = ts.m_child_ids;
            for (std::size_t i = 1; i < frame.shuffled.size(); ++i)
                std::swap(frame.shuffled[i], frame.shuffled[static_cast<std::size_t>(std::rand()) % (i + 1)]);
        }
        entered.push_back(std::move(frame));
    };

    try {
        enter(suite, false);
        while (!entered.empty()) {
            suite_frame& top = entered.back();
            // Index rather than iterate: a visitor may add children meanwhile.
            std::vector<unit_id> const& children = top.in_stored_order ? top.suite->m_child_ids : top.shuffled;
            if (top.next == children.size()) {
                test_suite const& finished = *top.suite;
                bool const unseen = top.unseen;
                entered.pop_back();
                if (!unseen)
                    visitor.test_suite_finish(finished);
                continue;
            }

            unit_id const id = children[top.next++];
            bool const unseen = top.unseen || !ut_detail::takes_part_in_run(id);
            bool const in_stored_order = top.in_stored_order;
            if (ut_detail::is_case_id(id)) {
                if (!unseen)
                    visitor.visit(framework::get<test_case>(id));
            } else if (unseen) {
                if (!in_stored_order)
                    enter(framework::get<test_suite>(id), true);
            } else {
                test_suite const& child = framework::get<test_suite>(id);
                if (visitor.test_suite_start(child))
                    enter(child, false);
            }
        }
    } catch (test_aborted const&) {
        // Every entered suite gets its finish as the abort leaves the walk,
        // innermost first.
        while (!entered.empty()) {
            test_suite const& finished = *entered.back().suite;
            bool const unseen = entered.back().unseen;
            entered.pop_back();
            if (!unseen)
                visitor.test_suite_finish(finished);
        }
        throw;
    }
}

void traverse_test_tree(unit_id id, test_tree_visitor& visitor)
{
    if (ut_detail::is_case_id(id))
        traverse_test_tree(framework::get<test_case>(id), visitor);
    else
        traverse_test_tree(framework::get<test_suite>(id), visitor);
}

} // namespace unit_test
} // namespace quort
