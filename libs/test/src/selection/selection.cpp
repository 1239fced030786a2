#include "selection/selection.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "selection/run_order.hpp"
#include "selection/detail/sharding.hpp"
#include "selection/detail/filter.hpp"
#include "selection/detail/filter_hint.hpp"
#include "tree/taking_part.hpp"
#include "tree/unit_index.hpp"
#include "config/parameter_notes.hpp"
#include "config/usage_error.hpp"

#include <cstddef>
#include <iostream>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

using unit_set = std::unordered_set<unit_id>;

struct run_selection {
    // The cases and suites that take part in the run, for the tree's walks.
    unit_set units;
    // The disabled ones among them that run all the same.
    unit_set run_though_disabled;
};

// Null while every unit takes part.
std::unique_ptr<run_selection> s_selection;

// What the filter says of every place of the tree, worked out from the root
// down, since a pattern that matches a suite selects all it holds.
struct filter_verdict {
    bool included;
    bool excluded;
    // Named by its exact path, or a disabled suite above it is.
    bool named;
};

std::vector<filter_verdict> judge(unit_index const& index, test_filter const* filter)
{
    std::vector<unit_index::place> const& places = index.places();
    std::vector<filter_verdict> verdicts(places.size());
    verdicts[0] = {!filter || !filter->has_inclusions(), false, false};
    if (!filter) {
        for (filter_verdict& v : verdicts)
            v = verdicts[0];
        return verdicts;
    }

    // How far the patterns have got along the path of each open suite.
    std::vector<std::pair<std::size_t, test_filter::progress>> open;
    open.emplace_back(0, filter->at_root());
    std::vector<std::string> const no_labels;
    for (std::size_t i = 1; i < places.size(); ++i) {
        unit_index::place const& p = places[i];
        while (open.back().first != p.parent)
            open.pop_back();
        test_filter::progress path = filter->after(open.back().second, p.unit->name);

        // Labels select test cases: a suite's are the defaults of its cases.
        test_filter::verdict const own = filter->judge(path, p.unit->type == case_unit ? p.unit->labels : no_labels);
        filter_verdict const& parent = verdicts[p.parent];
        verdicts[i] = {parent.included || own.included, parent.excluded || own.excluded,
                       own.named || (parent.named && places[p.parent].unit->disabled)};
        if (p.unit->type != case_unit)
            open.emplace_back(i, std::move(path));
    }
    return verdicts;
}

// The cases under a place, itself included: the places up to its end, in
// the order of the walk.
void add_cases_under(unit_index const& index, std::size_t at, std::vector<unit_id>& cases)
{
    for (std::size_t i = at; i < index.places()[at].end; ++i)
        if (index.places()[i].unit->type == case_unit)
            cases.push_back(index.places()[i].unit->id);
}

// Adds the cases that the given ones depend on, directly or through their
// suites, and on through those cases' own dependencies.
void pull_in_dependencies(unit_index const& index, unit_set& cases)
{
    std::vector<unit_id> pending(cases.begin(), cases.end());
    while (!pending.empty()) {
        unit_id const id = pending.back();
        pending.pop_back();
        std::vector<unit_id> needed;
        for (std::size_t at : index.places_of(id))
            for (std::size_t p = at; p != unit_index::no_parent; p = index.places()[p].parent)
                for (unit_id dependency : index.places()[p].unit->dependency_ids())
                    for (std::size_t dependency_at : index.places_of(dependency))
                        add_cases_under(index, dependency_at, needed);
        for (unit_id needed_id : needed)
            if (cases.insert(needed_id).second)
                pending.push_back(needed_id);
    }
}

// The selected cases in the order of the run, each once.
class run_order_recorder : public test_tree_visitor {
public:
    explicit run_order_recorder(unit_set const& cases) : m_cases(cases) {}

    void visit(test_case const& tc) override
    {
        if (m_cases.count(tc.id) && m_seen.insert(tc.id).second)
            order.push_back(&tc);
    }

    std::vector<test_case const*> order;

private:
    unit_set const& m_cases;
    unit_set m_seen;
};

// The shard's share of the cases: the k-th in the run's order, from 0, for
// every k with k mod total equal to the index. A disabled case that would
// not run is in no shard.
unit_set share_of_shard(test_suite const& master, unit_set const& cases, unit_set const& run_though_disabled,
                        shard const& requested)
{
    seed_like_a_run(runtime_config::random_seed());
    run_order_recorder recorder(cases);
    traverse_test_tree(master, recorder);

    unit_set share;
    counter_type k = 0;
    for (test_case const* tc : recorder.order) {
        if (tc->disabled && !run_though_disabled.count(tc->id))
            continue;
        if (k++ % requested.total == requested.index)
            share.insert(tc->id);
    }
    return share;
}

} // namespace

void select_units_to_run()
{
    const_string const filter_text = runtime_config::test_filter();
    std::unique_ptr<test_filter> const filter(filter_text.is_empty() ? nullptr : new test_filter(filter_text));
    shard const requested = requested_shard();
    touch_shard_status_file();
    if (!filter && requested.total == 0)
        return;

    test_suite const& master = framework::master_test_suite();
    unit_index const index(master);
    std::vector<unit_index::place> const& places = index.places();
    std::vector<filter_verdict> const verdicts = judge(index, filter.get());

    std::unique_ptr<run_selection> selection(new run_selection);
    unit_set cases;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i].unit->type != case_unit || !verdicts[i].included || verdicts[i].excluded)
            continue;
        cases.insert(places[i].unit->id);
        if (verdicts[i].named && places[i].unit->disabled)
            selection->run_though_disabled.insert(places[i].unit->id);
    }
    std::string const quoted_filter = '"' + std::string(filter_text.begin(), filter_text.size()) + '"';
    // Bazel hands its filter to every test program of a build, so a program
    // without the cases it names runs none and passes.
    if (filter && cases.empty() && filter_from_bazel())
        std::cerr << "Quort.Test warning: the filter " << quoted_filter
                  << " from TESTBRIDGE_TEST_ONLY selects no test case of this program" << std::endl;
    else if (filter && cases.empty())
        throw usage_error("the filter " + quoted_filter + " selects no test case" + filter_hint(*filter, index));

    pull_in_dependencies(index, cases);
    if (requested.total != 0) {
        cases = share_of_shard(master, cases, selection->run_though_disabled, requested);
        pull_in_dependencies(index, cases);
    }

    // The suites that hold a case of the run, and the master suite even when
    // a shard gets no case. A disabled suite is entered when it holds a case
    // that runs though disabled.
    selection->units.insert(master.id);
    for (unit_id id : cases) {
        selection->units.insert(id);
        bool const runs_though_disabled = selection->run_though_disabled.count(id) != 0;
        for (std::size_t at : index.places_of(id))
            for (std::size_t p = places[at].parent; p != unit_index::no_parent; p = places[p].parent) {
                selection->units.insert(places[p].unit->id);
                if (runs_though_disabled)
                    selection->run_though_disabled.insert(places[p].unit->id);
            }
    }
    set_units_taking_part(std::move(selection->units));
    s_selection = std::move(selection);
}

bool runs_though_disabled(test_unit const& tu)
{
    return s_selection && s_selection->run_though_disabled.count(tu.id) != 0;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
