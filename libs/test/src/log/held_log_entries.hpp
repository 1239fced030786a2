#ifndef QUORT_TEST_SRC_LOG_HELD_LOG_ENTRIES_HPP
#define QUORT_TEST_SRC_LOG_HELD_LOG_ENTRIES_HPP

namespace quort {
namespace unit_test {
namespace ut_detail {

// Checks made while the program builds its tree come before the run has
// started the log. From hold_log_entries() on, the log keeps what it would
// write in memory; the start of the run writes it right after the log's
// opening, so the log stays one whole text, and write_held_log_entries()
// writes it to the log's stream when no run is to start. Both do nothing
// when nothing is held.
void hold_log_entries();
void write_held_log_entries();

// Writes what the log still holds when it goes out of scope, on every way
// out of main, before main reports an error.
class held_log_entries_writer {
public:
    held_log_entries_writer() = default;
    held_log_entries_writer(held_log_entries_writer const&) = delete;
    held_log_entries_writer& operator=(held_log_entries_writer const&) = delete;
    ~held_log_entries_writer() { write_held_log_entries(); }
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
