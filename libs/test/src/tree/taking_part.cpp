#include "tree/taking_part.hpp"

#include <memory>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Null while every unit takes part.
std::unique_ptr<std::unordered_set<unit_id>> s_taking_part;

} // namespace

void set_units_taking_part(std::unordered_set<unit_id> units)
{
    s_taking_part.reset(new std::unordered_set<unit_id>(std::move(units)));
}

bool takes_part_in_run(unit_id id) { return !s_taking_part || s_taking_part->count(id) != 0; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
