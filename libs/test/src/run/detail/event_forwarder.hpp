#ifndef QUORT_TEST_SRC_RUN_DETAIL_EVENT_FORWARDER_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_EVENT_FORWARDER_HPP

#include <quort/test/test_observer.hpp>

#include "log/log_tap.hpp"
#include "running/case_finish.hpp"
#include "run/detail/case_child.hpp"
#include "run/detail/event_channel.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The one observer of the process that runs a test case, and the tap of its
// log: each event becomes a record for the program's process. Passed
// assertions are only counted, as the fast path counts them, in memory the
// program's process reads should this one die; they go as one record
// before the next record of another kind, and so does the begin of the
// entry of the last of them, which is all the log keeps of them. A check's
// entry is one record, with the failure counted just before it. Records
// are written at once but for unit starts, passes, the entries the log
// would not write and the parts of other entries before their end, so that
// what a process that dies had sent is kept.
class event_forwarder final : public test_observer, public log_tap, public case_finish_listener {
public:
    // channel_closed is set once the case closed or took over fd.
    event_forwarder(int fd, unit_id case_id, shared_pass_counts& passes, std::atomic<bool>& channel_closed);

    void test_start(counter_type amount) override;
    void test_finish() override;
    void test_aborted() override;

    void test_unit_start(test_unit const& tu) override;
    void test_unit_finish(test_unit const& tu, unsigned long elapsed) override;
    void test_unit_skipped(test_unit const& tu) override;
    void test_unit_aborted(test_unit const& tu) override;

    void assertion_result(bool passed) override;
    void exception_caught(execution_exception const& ex) override;

    void log_operation(log_op op, const_string text, std::uint32_t number, log_level level) override;
    void contexts_taken(std::vector<std::string> const& messages) override;

    // One record for the entry, and for the failure counted just before
    // it, if any.
    void entry_written(entry_value const& entry, std::vector<std::string> const& contexts) override;

    void case_finished(case_finish const& finish) override;

    // What the case writes to a standard stream (1 or 2), in order with
    // the other records; standard error at once, as it is not buffered.
    void output(std::uint8_t stream, char const* data, std::size_t size);

    // Sends what is gathered, for a stream that is flushed.
    void send_now();

    // Another run of the case's body begins: told at once, so that the
    // program's process gives it the case's whole time limit.
    void section_run();

    // The case is over: the last record, after which nothing is sent.
    void done(bool critical);

private:
    static event unit_event(event_kind kind, test_unit const& tu);

    void emit(event const& e, bool send);
    void flush_passes();

    event_writer m_writer;
    unit_id const m_case_id;
    shared_pass_counts& m_passes;
    // How many of each count have gone in records.
    counter_type m_sent_inline = 0;
    counter_type m_sent_elsewhere = 0;
    event m_begin{event_kind::log_operation};
    bool m_begin_waits = false;
    // A failed assertion was counted, and its entry may follow.
    bool m_failure_waits = false;
    bool m_closed = false;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
