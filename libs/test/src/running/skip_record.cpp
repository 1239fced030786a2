/*
 * Keeps two kinds of reasons by unit id: one slot for the latest test case that skipped itself,
 * and a map of failed preconditions. Lookups return pointers into this storage, so a caller must
 * be finished with one before the entry is replaced or forgotten.
 */
#include "running/skip_record.hpp"

#include <optional>
#include <unordered_map>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

struct skip_record {
    unit_id case_id;
    std::string message;
};

// Written and read by the thread running the test cases.
std::optional<skip_record> s_skip;

std::unordered_map<unit_id, std::string>& precondition_failures()
{
    // Built at the first call, so it can be used whatever the order of static initialisation.
    static std::unordered_map<unit_id, std::string> the_failures;
    return the_failures;
}

} // namespace

std::string const* run_time_skip(unit_id case_id)
{
    return s_skip && s_skip->case_id == case_id ? &s_skip->message : nullptr;
}

void note_run_time_skip(unit_id case_id, std::string message) { s_skip = skip_record{case_id, std::move(message)}; }

void forget_run_time_skip() { s_skip.reset(); }

std::string const* precondition_failure(unit_id id)
{
    auto const found = precondition_failures().find(id);
    return found == precondition_failures().end() ? nullptr : &found->second;
}

// Assignment replaces an earlier reason for the same id, so the latest one holds.
void note_precondition_failure(unit_id id, std::string why) { precondition_failures()[id] = std::move(why); }

void forget_precondition_failure(unit_id id) { precondition_failures().erase(id); }

void forget_precondition_failures() { precondition_failures().clear(); }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
