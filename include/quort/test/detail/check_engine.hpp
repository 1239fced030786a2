#ifndef QUORT_TEST_DETAIL_CHECK_ENGINE_HPP
#define QUORT_TEST_DETAIL_CHECK_ENGINE_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>
#include <quort/test/predicate_result.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include <cstdint>

namespace quort {
namespace test_tools {
namespace tt_detail {

enum tool_level { tl_warn = 0, tl_check = 1, tl_require = 2, tl_pass = 3 };

enum check_type {
    ct_pred = 0,
    ct_pred_msg = 1,
    ct_equal = 2,
    ct_close = 3,
    ct_small = 4,
    ct_bitwise_equal = 5,
    ct_message = 6,
    ct_checkpoint = 7,
    ct_pred_args = 8,
    ct_equal_range = 9,
    // A death check: its one text says why it failed.
    ct_death = 10,
    // A comparison of two values by a relation: the four texts of ct_equal,
    // then the relation's text (" < "), that of the relation that holds when
    // it does not (" >= "), and the values' quoted forms, both empty unless
    // a failure's plain values hide their difference.
    ct_relation = 11
};

// Counts the outcome, writes the entry of its kind and aborts the test case
// after a failed critical check. The trailing texts are char const*, as many
// as the check type reads. Safe from any thread: on a thread other than the
// one running the test case, a failed critical check does not throw, and
// the case is reported as aborted once its body has returned.
void check_impl(predicate_result const& pr, wrap_stringstream& check_descr, unit_test::const_string file_name,
                std::uint32_t line_num, tool_level tl, check_type ct, std::uint32_t num_args, ...);

// True when the entry of a check with this outcome, level and kind would be
// written, so that its description is worth composing.
bool entry_written(bool passed, tool_level tl, check_type ct);

// Where the passed checks of the calling thread are counted when nothing
// but the count comes of them. The framework points counter at the running
// test case's count of passed assertions, on the thread running it, while
// only the library's own observers are registered, the log writes no passed
// checks and no entry is open; otherwise it is null. A pass counted here
// leaves its location, which the log takes as the start of the pass's
// (unwritten) entry the next time it is used on this thread.
struct quick_pass_slot {
    unit_test::counter_type* counter;
    // Null when no pass waits for the log.
    char const* file;
    std::uint32_t line;
};
// Plain thread-local storage, without the initialisation guard thread_local
// would add to every access from other units.
extern __thread quick_pass_slot quick_pass;

// The passing path of the check macros when the slot is not set: when the
// log would not write the entry of a passed check, counts the pass and
// leaves the log's entry state as that entry would, and returns true.
// Otherwise does nothing and returns false, and the caller composes the
// entry for check_impl.
bool count_quiet_pass(char const* file_name, std::uint32_t line_num);

// The passing path of the check macros. The file name must live as long as
// the program, as __FILE__ does; its length is taken only if the log comes
// to use it.
inline bool pass_quietly(char const* file_name, std::uint32_t line_num)
{
    quick_pass_slot& slot = quick_pass;
    if (!slot.counter)
        return count_quiet_pass(file_name, line_num);
    ++*slot.counter;
    slot.file = file_name;
    slot.line = line_num;
    return true;
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
