/*
 * Records the parent and children of the units in the master suite's tree by id, and writes their
 * paths from these records. build() empties the records and walks the tree, with the walker
 * passing each unit and the suite around it to add(). Nodes are keyed by id, so for a unit met in
 * several suites the parent recorded last stands, while each of those suites lists it as a child.
 */
#include "detail/unit_tree.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_suite.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

class tree_walker : public test_tree_visitor {
public:
    explicit tree_walker(unit_tree& tree) : m_tree(tree) {}

    void visit(test_case const& tc) override { m_tree.add(tc.id, entered()); }
    bool test_suite_start(test_suite const& ts) override
    {
        // Adding comes before pushing, so that entered() still gives the surrounding suite and not
        // the suite itself.
        m_tree.add(ts.id, entered());
        m_entered.push_back(ts.id);
        return true;
    }
    void test_suite_finish(test_suite const&) override { m_entered.pop_back(); }

private:
    // Nothing is entered when the walk reaches the master suite, which therefore gets
    // invalid_unit_id as its parent.
    unit_id entered() const { return m_entered.empty() ? invalid_unit_id : m_entered.back(); }

    unit_tree& m_tree;
    std::vector<unit_id> m_entered;
};

void append_escaped_name(std::string& path, std::string const& name)
{
    for (char const c : name) {
        switch (c) {
        case '/':
        case ',':
        case '*':
        case '?':
        case '!':
        case '@':
        case '\\': path += '\\'; break;
        default: break;
        }
        path += c;
    }
}

} // namespace

void unit_tree::build()
{
    m_nodes.clear();
    tree_walker walker(*this);
    traverse_test_tree(framework::master_test_suite(), walker);
}

// Indexing creates whichever node is missing, so a parent need not have been added before its
// child.
void unit_tree::add(unit_id id, unit_id parent)
{
    m_nodes[id].parent = parent;
    if (parent != invalid_unit_id)
        m_nodes[parent].children.push_back(id);
}

// invalid_unit_id stands both for the top of the tree and for an unknown id; either one ends the
// climb in joined_names().
unit_id unit_tree::parent(unit_id id) const
{
    auto const found = m_nodes.find(id);
    return found == m_nodes.end() ? invalid_unit_id : found->second.parent;
}

std::vector<unit_id> const& unit_tree::children(unit_id suite) const
{
    // Returned by reference for an unknown id, so it must outlive the call.
    static std::vector<unit_id> const none;
    auto const found = m_nodes.find(suite);
    return found == m_nodes.end() ? none : found->second.children;
}

std::string unit_tree::path(unit_id id) const { return joined_names(id, false); }

std::string unit_tree::dotted_path(unit_id id) const { return joined_names(id, true); }

// For a case a/b in suite s, the path is s/a\/b and the dotted path is s.a/b, as only the former
// is escaped.
std::string unit_tree::joined_names(unit_id id, bool dotted) const
{
    test_suite const& master = framework::master_test_suite();
    if (id == master.id)
        return master.name;

    std::vector<unit_id> chain;
    for (unit_id at = id; at != invalid_unit_id && at != master.id; at = parent(at))
        chain.push_back(at);

    std::string path;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        if (!path.empty())
            path += dotted ? '.' : '/';
        std::string const& name = framework::get(*at, any_unit).name;
        if (dotted)
            path += name;
        else
            append_escaped_name(path, name);
    }
    return path;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
