/*
 * Writes one message-level entry under the report mutex, so that entries from other threads cannot
 * mix with it.
 */
#include "log/located_message.hpp"

#include <quort/test/unit_test_log.hpp>

#include "log/detail/log_state.hpp"
#include "run/running_case.hpp"

#include <mutex>

namespace quort {
namespace unit_test {
namespace ut_detail {

void log_located_message(char const* file, std::uint32_t line, const_string lead, const_string text)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    unit_test_log.begin_entry(file, line, ll_message);
    // Comes after begin_entry, which clears this mark, and before the first value, which starts
    // the entry.
    used_log_state().show_message_location();
    unit_test_log << lead << text << log::end();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
