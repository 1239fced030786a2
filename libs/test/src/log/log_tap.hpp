#ifndef QUORT_TEST_SRC_LOG_LOG_TAP_HPP
#define QUORT_TEST_SRC_LOG_LOG_TAP_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/levels_and_formats.hpp>

#include <cstdint>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The operations of the log's entry stream, and the change of its threshold.
enum class log_op : std::uint8_t {
    begin_entry,
    start_entry,
    end_entry,
    file,
    line,
    level,
    value,
    checkpoint,
    threshold
};

// Takes over what the log writes, in a process that runs a test case for
// the program's own process, which writes it there.
class log_tap {
public:
    // text: the file of begin_entry and file, the value, the checkpoint's
    // message; number: the line of begin_entry and line; level: the level
    // of begin_entry, level and threshold.
    virtual void log_operation(log_op op, const_string text, std::uint32_t number, log_level level) = 0;

protected:
    ~log_tap() = default;
};

// From then on, for the rest of the process, the sinks of the log are
// written no more, and each operation of the entry stream and each change
// of the threshold is handed to the tap once the log's state has taken it:
// the log goes on deciding what it would write, and the tap has the
// operations that decide it, in order.
void divert_log(log_tap& tap);

// The tap the log is diverted to; null while it writes its sinks.
log_tap* log_diverted_to();

inline void tell_log_tap(log_op op, const_string text = const_string(), std::uint32_t number = 0,
                         log_level level = ll_invalid)
{
    if (log_tap* const tap = log_diverted_to())
        tap->log_operation(op, text, number, level);
}

// Writes what each sink's stream holds, so that a process forked now does
// not write it a second time.
void flush_log_sinks();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
