#include "selection/listing.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "selection/run_order.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

std::string escaped_unit_name(const_string name)
{
    std::string escaped;
    escaped.reserve(name.size());
    for (char const c : name) {
        switch (c) {
            case '/':
            case ',':
            case '*':
            case '?':
            case '!':
            case '@':
            case '\\': escaped += '\\'; break;
            default: break;
        }
        escaped += c;
    }
    return escaped;
}

namespace {

class listing_writer : public test_tree_visitor {
public:
    listing_writer(unit_id master_id, std::ostream& out) : m_master_id(master_id), m_out(out) {}

    void visit(test_case const& tc) override
    {
        m_out << path_of(tc);
        char separator = '\t';
        auto const attribute = [&](std::string const& text) {
            m_out << separator << text;
            separator = ' ';
        };
        if (tc.disabled)
            attribute("disabled");
        for (std::string const& label : tc.labels)
            attribute("label:" + label);
        if (tc.timeout != 0)
            attribute("timeout:" + std::to_string(tc.timeout));
        m_out << '\n';
    }

    bool test_suite_start(test_suite const& ts) override
    {
        m_paths.push_back(ts.id == m_master_id ? std::string() : path_of(ts));
        return true;
    }

    void test_suite_finish(test_suite const&) override { m_paths.pop_back(); }

private:
    std::string path_of(test_unit const& tu) const
    {
        std::string const name = escaped_unit_name(tu.name);
        return m_paths.empty() || m_paths.back().empty() ? name : m_paths.back() + '/' + name;
    }

    unit_id m_master_id;
    std::ostream& m_out;
    // The paths of the suites entered, the master suite's empty.
    std::vector<std::string> m_paths;
};

} // namespace

void list_test_cases(std::ostream& out)
{
    test_suite const& master = framework::master_test_suite();
    seed_like_a_run(runtime_config::random_seed());
    listing_writer writer(master.id, out);
    traverse_test_tree(master, writer);
    out.flush();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
