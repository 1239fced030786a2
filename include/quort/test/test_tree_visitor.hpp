#ifndef QUORT_TEST_TEST_TREE_VISITOR_HPP
#define QUORT_TEST_TEST_TREE_VISITOR_HPP

#include <quort/test/unit_test_suite.hpp>

namespace quort {
namespace unit_test {

// Every walk over the test tree calls one of these; a visitor overrides only
// what it needs. A suite whose start returns false is not entered and gets no
// finish call.
class test_tree_visitor {
public:
    virtual void visit(test_case const&) {}
    virtual bool test_suite_start(test_suite const&) { return true; }
    virtual void test_suite_finish(test_suite const&) {}
    virtual ~test_tree_visitor() = default;
};

class test_case_counter : public test_tree_visitor {
public:
    void visit(test_case const&) override { ++count; }

    counter_type count = 0;
};

// Depth first. While the random seed setting is not 0 the children of every
// suite are visited in a shuffled order drawn from rand().
void traverse_test_tree(test_case const& tc, test_tree_visitor& visitor);
void traverse_test_tree(test_suite const& suite, test_tree_visitor& visitor);
void traverse_test_tree(unit_id id, test_tree_visitor& visitor);

inline void traverse_test_tree(test_unit const& tu, test_tree_visitor& visitor)
{
    if (tu.type == case_unit)
        traverse_test_tree(static_cast<test_case const&>(tu), visitor);
    else
        traverse_test_tree(static_cast<test_suite const&>(tu), visitor);
}

} // namespace unit_test
} // namespace quort

#endif
