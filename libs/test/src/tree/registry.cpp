#include <quort/test/framework.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "foundation/first_use.hpp"
#include "tree/registry.hpp"
#include "tree/detail/registration_order.hpp"
#include "tree/detail/unit_id_layout.hpp"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {

namespace {

using ut_detail::case_id_end;
using ut_detail::first_case_id;
using ut_detail::first_suite_id;
using ut_detail::is_case_id;
using ut_detail::suite_id_end;

// The registered units, owned here. Ids are handed out in sequence and never
// reused, so a unit's id is its index in its kind's table plus the first id
// of the kind.
class unit_registry {
public:
    unit_registry() = default;
    unit_registry(unit_registry const&) = delete;
    unit_registry& operator=(unit_registry const&) = delete;

    ~unit_registry()
    {
        // In ascending id order, suites first. Test cases are not
        // polymorphic: each kind is deleted as its own class.
        for (test_suite const* ts : m_suites)
            delete ts;
        for (test_case const* tc : m_cases)
            delete tc;
    }

    // The registered unit with this id, or null.
    test_unit const* find(unit_id id) const
    {
        if (id >= first_case_id)
            return id - first_case_id < m_cases.size() ? m_cases[id - first_case_id] : nullptr;
        return id >= first_suite_id && id - first_suite_id < m_suites.size() ? m_suites[id - first_suite_id] : nullptr;
    }

    std::vector<test_suite const*> m_suites;
    std::vector<test_case const*> m_cases;
    // For each suite, how many test cases were registered before it: with
    // the ids, which count each kind apart, it orders units of both kinds.
    std::vector<unit_id> m_cases_before_suite;
    unit_id m_next_case_id = first_case_id;
    unit_id m_next_suite_id = first_suite_id;
    unit_id m_master_suite_id = invalid_unit_id;
};

// A test unit built during static initialisation may be the first caller.
first_use<unit_registry> s_registry;

// Gives the unit the next id of its kind and enters it in its kind's table.
template <typename Unit>
void add_unit(Unit* unit, std::vector<Unit const*>& table, unit_id& next_id, unit_id id_end,
              char const* already_registered, char const* too_many)
{
    if (unit->id != invalid_unit_id)
        throw std::logic_error(already_registered);
    if (next_id == id_end)
        throw std::logic_error(too_many);

    table.push_back(unit);
    unit->id = next_id++;
}

std::string unregistered_unit_message(unit_id id)
{
    char text[64];
    std::snprintf(text, sizeof text, "No test unit is registered with id 0x%08lX", static_cast<unsigned long>(id));
    return text;
}

} // namespace

namespace ut_detail {

unit_id master_suite_id() { return s_registry.get().m_master_suite_id; }

void set_master_suite_id(unit_id id) { s_registry.get().m_master_suite_id = id; }

bool registered_before(unit_id a, unit_id b)
{
    if (is_case_id(a) == is_case_id(b))
        return a < b;
    std::vector<unit_id> const& cases_before = s_registry.get().m_cases_before_suite;
    if (is_case_id(a))
        return a - first_case_id < cases_before[b - first_suite_id];
    return cases_before[a - first_suite_id] <= b - first_case_id;
}

} // namespace ut_detail

namespace framework {

void register_test_unit(test_case* tc)
{
    unit_registry& registry = s_registry.get();
    add_unit(tc, registry.m_cases, registry.m_next_case_id, case_id_end, "Test case already registered",
             "Too many test cases");
}

void register_test_unit(test_suite* ts)
{
    unit_registry& registry = s_registry.get();
    add_unit(ts, registry.m_suites, registry.m_next_suite_id, suite_id_end, "Test suite already registered",
             "Too many test suites");
    registry.m_cases_before_suite.push_back(registry.m_next_case_id - first_case_id);
}

test_unit const& get(unit_id id, test_unit_type t)
{
    test_unit const* const found = s_registry.get().find(id);
    if (!found)
        throw std::logic_error(unregistered_unit_message(id));

    test_unit const& tu = *found;
    if ((tu.type & t) == 0)
        throw std::logic_error("Invalid test unit type");
    return tu;
}

test_suite const& master_test_suite()
{
    unit_id const id = ut_detail::master_suite_id();
    if (id == invalid_unit_id)
        throw std::logic_error("The master test suite is not initialized");
    return get<test_suite>(id);
}

} // namespace framework
} // namespace unit_test
} // namespace quort
