#ifndef QUORT_TEST_SRC_LOG_LOCATED_MESSAGE_HPP
#define QUORT_TEST_SRC_LOG_LOCATED_MESSAGE_HPP

#include <quort/test/basic_cstring.hpp>

#include <cstdint>

namespace quort {
namespace unit_test {
namespace ut_detail {

// A message-level entry of the two texts that, unlike QUORT_MESSAGE's,
// shows its place as a check's entry does. The file must live as long as
// the program, as __FILE__ does.
void log_located_message(char const* file, std::uint32_t line, const_string lead, const_string text);

// The entry just begun shows its place, as such a message does.
void show_entry_location();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
