/*
 * Writes a message entry that shows its place, holding the report mutex from the entry's beginning
 * to its end so that the sequence stays whole.
 */
#include "log/located_message.hpp"

#include <quort/test/unit_test_log.hpp>

#include "log/detail/log_state.hpp"
#include "log/log_tap.hpp"
#include "running/running_case.hpp"

#include <mutex>

namespace quort {
namespace unit_test {
namespace ut_detail {

void log_located_message(char const* file, std::uint32_t line, const_string lead, const_string text)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    unit_test_log.begin_entry(file, line, ll_message);
    // Comes after begin_entry(), because starting an entry resets the location mark.
    show_entry_location();
    unit_test_log << lead << text << log::end();
}

void show_entry_location()
{
    used_log_state().show_message_location();
    tell_log_tap(log_op::show_location);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
