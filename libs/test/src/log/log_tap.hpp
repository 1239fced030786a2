#ifndef QUORT_TEST_SRC_LOG_LOG_TAP_HPP
#define QUORT_TEST_SRC_LOG_LOG_TAP_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/levels_and_formats.hpp>

#include <cstdint>
#include <string>
#include <vector>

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
    threshold,
    // The entry begun shows its place, as a located message does.
    show_location
};

class entry_value;

// Takes over what the log writes, in a process that runs a test case for
// the program's own process, which writes it there.
class log_tap {
public:
    // text: the file of begin_entry and file, the value, the checkpoint's
    // message; number: the line of begin_entry and line; level: the level
    // of begin_entry, level and threshold.
    virtual void log_operation(log_op op, const_string text, std::uint32_t number, log_level level) = 0;
    // The contexts the log took for the entry or the checkpoint whose
    // operation comes next.
    virtual void contexts_taken(std::vector<std::string> const& messages) = 0;
    // A check's whole entry (log/entry_value.hpp), with the contexts the
    // log took for it, in place of its operations.
    virtual void entry_written(entry_value const& entry, std::vector<std::string> const& contexts) = 0;

protected:
    ~log_tap() = default;
};

// The tap the log is diverted to, by divert_log (log/diverted_log.hpp);
// null while it writes its sinks.
inline log_tap* s_log_diverted_to = nullptr;

// While a whole entry is written, its operations stay from the tap, and the
// contexts taken for it are kept here. Under the report mutex, as the log.
struct entry_capture {
    std::vector<std::string> contexts;
};
inline entry_capture* s_entry_capture = nullptr;

class capture_scope {
public:
    explicit capture_scope(entry_capture& capture) : m_outer(s_entry_capture) { s_entry_capture = &capture; }
    ~capture_scope() { s_entry_capture = m_outer; }
    capture_scope(capture_scope const&) = delete;
    capture_scope& operator=(capture_scope const&) = delete;

private:
    entry_capture* m_outer;
};

inline void tell_log_tap(log_op op, const_string text = const_string(), std::uint32_t number = 0,
                         log_level level = ll_invalid)
{
    if (log_tap* const tap = s_log_diverted_to; tap && !s_entry_capture)
        tap->log_operation(op, text, number, level);
}

inline void tell_log_tap_contexts(std::vector<std::string> const& messages)
{
    if (s_entry_capture)
        s_entry_capture->contexts = messages;
    else if (log_tap* const tap = s_log_diverted_to)
        tap->contexts_taken(messages);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
