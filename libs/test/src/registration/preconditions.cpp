/*
 * Keeps, per test case, the list of checks that must hold before it runs, and the reason the last
 * failed one gave. Registration empties and fills the table, preconditions_hold evaluates a case's
 * list, and precondition_failure looks up what that left behind.
 */
#include "registration/preconditions.hpp"

#include <quort/test/predicate_result.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <exception>
#include <unordered_map>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

struct precondition_table {
    std::unordered_map<unit_id, std::vector<precondition_check>> checks;
    std::unordered_map<unit_id, std::string> failures;
};

precondition_table& table()
{
    static precondition_table the_table;
    return the_table;
}

// What a failed precondition says; one that throws fails with what it threw.
bool holds(precondition_check const& check, std::string& why)
{
    try {
        test_tools::predicate_result const result = check();
        if (result.value())
            return true;
        why = result.has_message() && !result.message_text().empty() ? result.message_text() : "precondition failed";
    } catch (std::exception const& ex) {
        why = std::string("precondition failed: ") + ex.what();
    } catch (...) {
        why = "precondition failed: unknown exception";
    }
    return false;
}

} // namespace

void forget_preconditions()
{
    table().checks.clear();
    table().failures.clear();
}

void set_preconditions(unit_id case_id, std::vector<precondition_check> const& checks)
{
    // An empty list leaves an earlier entry standing, so a case that lost its checks is only rid
    // of them by forget_preconditions.
    if (!checks.empty())
        table().checks[case_id] = checks;
}

bool preconditions_hold(test_unit const& tu)
{
    precondition_table& t = table();
    // Dropped before the checks run again, otherwise a case that passes now would still show the
    // reason of an earlier failure.
    t.failures.erase(tu.id);
    auto const found = t.checks.find(tu.id);
    if (found == t.checks.end())
        return true;
    std::string why;
    for (precondition_check const& check : found->second) {
        if (!holds(check, why)) {
            t.failures[tu.id] = why;
            return false;
        }
    }
    return true;
}

std::string const* precondition_failure(unit_id id)
{
    // The pointer handed out points into the map: it survives insertions for other units, but not
    // forget_preconditions or the next preconditions_hold for this unit.
    auto const found = table().failures.find(id);
    return found == table().failures.end() ? nullptr : &found->second;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
