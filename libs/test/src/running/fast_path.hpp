#ifndef QUORT_TEST_SRC_RUNNING_FAST_PATH_HPP
#define QUORT_TEST_SRC_RUNNING_FAST_PATH_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>

#include <cstdint>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The passing-check fast path: a passed check is counted inline, with no
// call into the library, while a test case runs on the calling thread, its
// record's pass counter is known, only the library's own observers listen,
// the log writes no passed checks and no entry of the log is open. The
// components tell it what changed, each in one call; every call decides
// anew for the calling thread, which is the only one a change can make
// fast (the others find out when they next go the slow way). Every call is
// made with the report mutex held.

// The observer list: whether every observer is the library's own, whose
// assertion events do nothing but the collector's count.
void fast_path_observers(bool only_library_observers);

// The log: whether it writes the entries of passed checks, and whether an
// entry is open, which the next check must finish.
void fast_path_log_writes_passes(bool writes);
void fast_path_log_entry_open(bool open);

// The results collector: the pass counter of the case with this id; null
// with invalid_unit_id when it knows of none.
void fast_path_pass_counter(unit_id case_id, counter_type* counter);

// The run: the case with this id now runs on the calling thread;
// invalid_unit_id when none runs.
void fast_path_running_case(unit_id case_id);

// For the log, when it is next used on the calling thread: the place of the
// pass last counted inline there, whose (unwritten) entry starts where the
// log goes on, if one waits; then no pass waits.
bool take_inline_pass(const_string& file, std::uint32_t& line);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
