/*
 * Decides whether passed checks on the calling thread may be counted inline. Each component's call
 * stores its condition in one shared record and then decides anew, which sets or clears the
 * counter pointer in that thread's own slot. The slot also carries the place of the last inline
 * pass, which take_inline_pass hands over once.
 */
#include "running/fast_path.hpp"

#include <quort/test/detail/check_engine.hpp>

#include <thread>

namespace quort {
namespace test_tools {
namespace tt_detail {

__thread quick_pass_slot quick_pass = {nullptr, nullptr, 0};

} // namespace tt_detail
} // namespace test_tools

namespace unit_test {
namespace ut_detail {

namespace {

// What the components told; each tells with the report mutex held, so the
// thread deciding reads a whole picture. The passing checks themselves read
// only their thread's slot.
struct fast_path_conditions {
    bool only_library_observers = true;
    bool log_writes_passes = false;
    bool log_entry_open = false;
    unit_id counter_case = invalid_unit_id;
    counter_type* counter = nullptr;
    unit_id running_case = invalid_unit_id;
    std::thread::id running_thread;
};

fast_path_conditions s_conditions;

void decide()
{
    fast_path_conditions const& c = s_conditions;
    // Both ids start as invalid_unit_id and so compare equal; the first test keeps the path off
    // then. The run and the collector may report in either order: with case 7 running and the
    // counter still that of case 5, the slot gets null until the collector names case 7.
    bool const fast = c.running_case != invalid_unit_id && c.running_thread == std::this_thread::get_id() &&
                      c.counter_case == c.running_case && c.only_library_observers && !c.log_writes_passes &&
                      !c.log_entry_open;
    test_tools::tt_detail::quick_pass.counter = fast ? c.counter : nullptr;
}

} // namespace

void fast_path_observers(bool only_library_observers)
{
    s_conditions.only_library_observers = only_library_observers;
    decide();
}

void fast_path_log_writes_passes(bool writes)
{
    s_conditions.log_writes_passes = writes;
    decide();
}

void fast_path_log_entry_open(bool open)
{
    s_conditions.log_entry_open = open;
    decide();
}

void fast_path_pass_counter(unit_id case_id, counter_type* counter)
{
    s_conditions.counter_case = case_id;
    s_conditions.counter = counter;
    decide();
}

void fast_path_running_case(unit_id case_id)
{
    s_conditions.running_case = case_id;
    // The caller's thread is taken as the case's, so this must be called on the thread that runs
    // it.
    s_conditions.running_thread = std::this_thread::get_id();
    decide();
}

bool take_inline_pass(const_string& file, std::uint32_t& line)
{
    test_tools::tt_detail::quick_pass_slot& slot = test_tools::tt_detail::quick_pass;
    if (!slot.file)
        return false;
    file = const_string(slot.file);
    line = slot.line;
    slot.file = nullptr;
    return true;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
