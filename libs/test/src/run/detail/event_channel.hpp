#ifndef QUORT_TEST_SRC_RUN_DETAIL_EVENT_CHANNEL_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_EVENT_CHANNEL_HPP

#include <quort/test/basic_cstring.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

// What the process running a test case sends the program's process over a
// pipe: one record for each event its observers and its log had, in order.
enum class event_kind : std::uint8_t {
    test_start, // amount: the number of test cases
    test_finish,
    test_aborted,
    unit_start,   // code: the unit's id
    unit_finish,  // code: the unit's id; amount: the elapsed time
    unit_skipped, // code: the unit's id
    unit_aborted, // code: the unit's id
    assertion_failed,
    passes,        // amount: how many passed assertions; text and code:
                   // the file and line of the last, when the log has
                   // yet to take them
    exception,     // code: the error code; text: what, or, with flag
                   // 1, packed_texts of what and the contexts that held
                   // when the case's body started
    log_operation, // flag: the log_op; text, code and level as the
                   // tap had them
    output,        // flag: 1 for standard output, 2 for standard
                   // error; text: what the case wrote there
    contexts,      // text: packed_texts of the contexts in force, for the
                   // entry or the checkpoint that follows
    case_finished, // code: the case's id; amount: its wall time; flag: 1
                   // when it skipped itself; text: the skip's message
    entry,         // a check's entry: flag: entry_flags; level: the
                   // level; code: the line; amount: how many pieces; text:
                   // packed_texts of the file, the pieces, the contexts
    section_run,   // another run of the case's body begins, under the
                   // case's whole time limit
    done           // flag: 1 when the case failed critically
};

// The flags of an entry record.
enum entry_flags : std::uint8_t {
    entry_composed = 1,
    // A failed assertion was counted just before the entry was written.
    entry_after_failure = 2
};

// One record. Each kind above says what its fields hold.
struct event {
    explicit event(event_kind k = event_kind::done) : kind(k) {}

    event_kind kind;
    // A flag or a small enumeration of the kind.
    std::uint8_t flag = 0;
    // A log level.
    std::uint8_t level = 0;
    // An id, a line or an error code.
    std::uint32_t code = 0;
    // A count or a time.
    std::uint64_t amount = 0;
    const_string text;
};

// Several texts in one record's text: each as its length in four bytes,
// then its bytes.
std::string packed_texts(std::vector<std::string> const& texts);
std::vector<std::string> unpacked_texts(const_string packed);

// Sends records down a pipe. They are gathered and written by send, or
// when the buffer is full; a record larger than the buffer is written on
// its own. Only the process that made the writer writes: a process forked
// from it (a death check's, say) writes nothing. A pipe the other end of
// has been closed takes nothing more, and neither does a descriptor that
// is no longer the pipe it was made with: the test case closed it, or took
// its number for a file of its own, which must not get the records.
// closed, when given, is set then.
class event_writer {
public:
    explicit event_writer(int fd, std::atomic<bool>* closed = nullptr);
    event_writer(event_writer const&) = delete;
    event_writer& operator=(event_writer const&) = delete;

    void add(event const& e);
    void send();

private:
    void write_out(char const* data, std::size_t size);

    bool still_the_pipe() const;
    void lose_channel();

    int m_fd;
    pid_t m_owner;
    std::atomic<bool>* m_closed;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::size_t m_used = 0;
    char m_buffer[16384];
};

// The next whole record in bytes from offset on, after which it moves
// offset; false when none is whole yet. The event's text points into bytes.
bool read_event(std::string const& bytes, std::size_t& offset, event& e);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
