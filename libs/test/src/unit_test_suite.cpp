/*
 * Builds the test units, links them by id and walks the resulting tree for a visitor. A suite's
 * walk goes through the overload taking an id, which picks the case or suite overload and so
 * recurses into nested suites. With a random seed of zero children come in stored order, otherwise
 * in a freshly shuffled one.
 */
#include <quort/test/framework.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cstdlib>
#include <utility>

namespace quort {
namespace unit_test {

test_unit::test_unit(const_string name_, test_unit_type t)
    : type(t)
    , type_name(t == case_unit ? "case" : "suite")
    , id(invalid_unit_id)
    , name(name_.begin(), name_.size())
    , timeout(0)
    , expected_failures(0)
{
}

void test_unit::depends_on(test_unit* tu) { m_dependency_ids.push_back(tu->id); }

test_case::test_case(const_string name_, callback0<ut_detail::unused> const& test_func)
    : test_unit(name_, case_unit), m_test_body(test_func)
{
    framework::register_test_unit(this);
}

test_suite::test_suite(const_string name_) : test_unit(name_, suite_unit)
{
    framework::register_test_unit(this);
}

test_suite::~test_suite() = default;

void test_suite::add(test_unit* tu, counter_type expected_failures_, unsigned int timeout_)
{
    if (expected_failures_ != 0)
        tu->expected_failures = expected_failures_;
    else
        expected_failures_ = tu->expected_failures;

    // Counts are summed at the time of adding, so a nested suite should be filled before it is
    // added to its parent.
    expected_failures += expected_failures_;

    if (timeout_ != 0)
        tu->timeout = timeout_;

    m_child_ids.push_back(tu->id);
}

// A null from the generator ends the loop. The 0 passed on lets each unit keep its own expected
// failures.
void test_suite::add(test_unit_generator const& gen, unsigned int timeout_)
{
    while (test_unit* tu = gen.next_unit())
        add(tu, 0, timeout_);
}

namespace ut_detail {

std::string normalize_test_case_name(const_string name)
{
    if (name.at(0) == '&')
        name.drop_front(1);
    return std::string(name.begin(), name.size());
}

} // namespace ut_detail

void traverse_test_tree(test_case const& tc, test_tree_visitor& V) { V.visit(tc); }

void traverse_test_tree(test_suite const& suite, test_tree_visitor& V)
{
    // A visitor that declines a suite gets neither its children nor its finish.
    if (!V.test_suite_start(suite))
        return;

    try {
        if (runtime_config::random_seed() == 0) {
            // Index rather than iterate: a visitor may add children meanwhile.
            for (std::size_t i = 0; i < suite.m_child_ids.size(); ++i)
                traverse_test_tree(suite.m_child_ids[i], V);
        } else {
            // Shuffling a copy leaves the stored order intact; a child added during this walk is
            // not visited by it.
            std::vector<unit_id> ids(suite.m_child_ids);
            // Each element swaps with one at or before it. From a, b, c, a draw of 4 at i = 1
            // gives 4 % 2 = 0 and the order b, a, c; a draw of 5 at i = 2 gives 2 and leaves c in
            // place.
            for (std::size_t i = 1; i < ids.size(); ++i)
                std::swap(ids[i], ids[static_cast<std::size_t>(std::rand()) % (i + 1)]);
            for (unit_id id : ids)
                traverse_test_tree(id, V);
        }
    } catch (test_aborted const&) {
        // As the abort passes through each level of the recursion, the suites get their finish
        // innermost first.
        V.test_suite_finish(suite);
        throw;
    }

    V.test_suite_finish(suite);
}

void traverse_test_tree(unit_id id, test_tree_visitor& V)
{
    // An id with a bit set in its upper half is a case: 0x00010000 is one, 0x00000005 is a suite.
    if (id & 0xFFFF0000u)
        traverse_test_tree(framework::get<test_case>(id), V);
    else
        traverse_test_tree(framework::get<test_suite>(id), V);
}

} // namespace unit_test
} // namespace quort
