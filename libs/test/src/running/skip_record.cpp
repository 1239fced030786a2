#include "running/skip_record.hpp"

#include <optional>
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

} // namespace

std::string const* run_time_skip(unit_id case_id)
{
    return s_skip && s_skip->case_id == case_id ? &s_skip->message : nullptr;
}

void note_run_time_skip(unit_id case_id, std::string message) { s_skip = skip_record{case_id, std::move(message)}; }

void forget_run_time_skip() { s_skip.reset(); }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
