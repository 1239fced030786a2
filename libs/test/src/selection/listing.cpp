#include "selection/listing.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "selection/run_order.hpp"
#include "tree/unit_index.hpp"

#include <cstddef>
#include <ostream>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

void list_test_cases(std::ostream& out)
{
    test_suite const& master = framework::master_test_suite();
    // Seeded first, so that the index's walk takes the run's order.
    seed_like_a_run(runtime_config::random_seed());
    unit_index const index(master);
    for (std::size_t at = 0; at < index.places().size(); ++at) {
        test_unit const& tu = *index.places()[at].unit;
        if (tu.type != case_unit)
            continue;
        out << index.path(at);
        char separator = '\t';
        auto const attribute = [&](std::string const& text) {
            out << separator << text;
            separator = ' ';
        };
        if (tu.disabled)
            attribute("disabled");
        for (std::string const& label : tu.labels)
            attribute("label:" + label);
        if (tu.timeout != 0)
            attribute("timeout:" + std::to_string(tu.timeout));
        out << '\n';
    }
    out.flush();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
