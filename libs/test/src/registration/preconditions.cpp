/*
 * Keeps the precondition checks of test cases in one table keyed by unit id and evaluates them on
 * request. Registration clears the table and fills it; preconditions_hold then looks a case up and
 * hands the reason of a failure to the skip record.
 */
#include "registration/preconditions.hpp"

#include <quort/test/predicate_result.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "running/skip_record.hpp"

#include <exception>
#include <unordered_map>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

std::unordered_map<unit_id, std::vector<precondition_check>>& table()
{
    static std::unordered_map<unit_id, std::vector<precondition_check>> the_table;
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
    table().clear();
    forget_precondition_failures();
}

void set_preconditions(unit_id case_id, std::vector<precondition_check> const& checks)
{
    // A case without checks gets no entry, and an entry it already has stays, so
    // forget_preconditions must come before a new registration.
    if (!checks.empty())
        table()[case_id] = checks;
}

bool preconditions_hold(test_unit const& tu)
{
    // Drops the reason an earlier call left, so that a case which now passes keeps no stale one.
    forget_precondition_failure(tu.id);
    auto const found = table().find(tu.id);
    if (found == table().end())
        return true;
    std::string why;
    // Stops at the first failure; later checks are not called and may rely on the earlier ones.
    for (precondition_check const& check : found->second) {
        if (!holds(check, why)) {
            note_precondition_failure(tu.id, why);
            return false;
        }
    }
    return true;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
