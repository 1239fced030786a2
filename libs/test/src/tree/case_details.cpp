#include "tree/case_details.hpp"

#include <unordered_map>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Filled while the registered units join the master suite, read by listings.
std::unordered_map<unit_id, case_detail>& details()
{
    static std::unordered_map<unit_id, case_detail> by_case;
    return by_case;
}

} // namespace

void record_case_detail(unit_id id, char const* key, callback0<std::string> const& text)
{
    details()[id] = case_detail{key, text};
}

case_detail const* detail_of_case(unit_id id)
{
    auto const found = details().find(id);
    return found == details().end() ? nullptr : &found->second;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
