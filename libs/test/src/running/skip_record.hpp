#ifndef QUORT_TEST_SRC_RUNNING_SKIP_RECORD_HPP
#define QUORT_TEST_SRC_RUNNING_SKIP_RECORD_HPP

#include <quort/test/fwd_decl.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The message of QUORT_SKIP in the test case with this id, when it was the
// last case run and skipped itself; null otherwise. The observers read it
// when the case finishes.
std::string const* run_time_skip(unit_id case_id);

// The test case with this id skipped itself with this message: so its
// process said, for the program's process to count it so.
void note_run_time_skip(unit_id case_id, std::string message);

// A test case starts: no skip of an earlier one holds.
void forget_run_time_skip();

// Why a precondition of the unit with this id failed when it was last
// called; null when none did. Kept here, below every reader of a skip's
// reason, by the preconditions as they are called.
std::string const* precondition_failure(unit_id id);
void note_precondition_failure(unit_id id, std::string why);
void forget_precondition_failure(unit_id id);
void forget_precondition_failures();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
