#include "tree/unit_index.hpp"

#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_suite.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

class index_builder : public test_tree_visitor {
public:
    explicit index_builder(std::vector<unit_index::place>& places) : m_places(places) {}

    void visit(test_case const& tc) override { add(tc); }

    bool test_suite_start(test_suite const& ts) override
    {
        m_open.push_back(add(ts));
        return true;
    }

    void test_suite_finish(test_suite const&) override { m_open.pop_back(); }

private:
    std::size_t add(test_unit const& tu)
    {
        std::size_t const at = m_places.size();
        if (m_open.empty()) {
            m_places.push_back({&tu, unit_index::no_parent, {}});
            return at;
        }
        std::size_t const parent = m_open.back();
        m_places.push_back({&tu, parent, {}});
        m_places[parent].children.push_back(at);
        return at;
    }

    std::vector<unit_index::place>& m_places;
    // The places of the suites entered and not yet finished.
    std::vector<std::size_t> m_open;
};

} // namespace

unit_index::unit_index(test_suite const& root)
{
    index_builder builder(m_places);
    traverse_test_tree(root, builder);
    for (std::size_t i = 0; i < m_places.size(); ++i)
        m_places_of[m_places[i].unit->id].push_back(i);
}

std::vector<std::size_t> const& unit_index::places_of(unit_id id) const
{
    static std::vector<std::size_t> const nowhere;
    auto const found = m_places_of.find(id);
    return found == m_places_of.end() ? nowhere : found->second;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
