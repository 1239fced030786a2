/*
 * Turns the callbacks of a test run into events and passes them through emit to an event_writer,
 * which puts them on the pipe. Passed checks are only counted, and a failure or the begin of a log
 * entry is only noted; emit adds what is waiting before the event it was given. An event either
 * stays in the writer's buffer until a later send or is sent at once with everything before it.
 * The report_mutex is recursive because methods that hold it to change the waiting state call
 * emit, which locks it again. After done, nothing more is added or sent.
 */
#include "run/detail/event_forwarder.hpp"

#include <quort/test/detail/check_engine.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "running/context_stack.hpp"
#include "running/fast_path.hpp"
#include "log/entry_value.hpp"
#include "running/running_case.hpp"

#include <exception>
#include <mutex>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The writer, not the forwarder, sets channel_closed, when it finds the pipe lost.
event_forwarder::event_forwarder(int fd, unit_id case_id, shared_pass_counts& passes, std::atomic<bool>& channel_closed)
    : m_writer(fd, &channel_closed),
      m_case_id(case_id),
      m_passes(passes)
{}

void event_forwarder::test_start(counter_type amount)
{
    event e(event_kind::test_start);
    e.amount = amount;
    emit(e, true);
}

void event_forwarder::test_finish() { emit(event(event_kind::test_finish), true); }

void event_forwarder::test_aborted() { emit(event(event_kind::test_aborted), true); }

void event_forwarder::test_unit_start(test_unit const& tu)
{
    // Counted here as the results collector counts them in the
    // program's process.
    if (tu.type == case_unit)
        fast_path_pass_counter(tu.id, &m_passes.on_running_thread);
    emit(unit_event(event_kind::unit_start, tu), false);
}

void event_forwarder::test_unit_finish(test_unit const& tu, unsigned long elapsed)
{
    event e = unit_event(event_kind::unit_finish, tu);
    e.amount = elapsed;
    // The case's own finish goes with the end that follows it.
    emit(e, tu.id != m_case_id);
}

void event_forwarder::test_unit_skipped(test_unit const& tu) { emit(unit_event(event_kind::unit_skipped, tu), true); }

void event_forwarder::test_unit_aborted(test_unit const& tu) { emit(unit_event(event_kind::unit_aborted, tu), true); }

// A pass costs one atomic addition and goes out with the next emit. A failure waits, so that
// entry_written can mark its entry as the failure's and save a separate record.
void event_forwarder::assertion_result(bool passed)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    if (passed)
        m_passes.elsewhere.fetch_add(1, std::memory_order_relaxed);
    else
        m_failure_waits = true;
}

void event_forwarder::exception_caught(execution_exception const& ex)
{
    // The log reports an exception with the contexts that held when the
    // body started, unless a checkpoint's came after them.
    // Nothing is allocated where there are none: the heap may be what
    // failed.
    std::exception_ptr ignored;
    std::vector<std::string> texts = case_start_contexts(&ignored);
    event e(event_kind::exception);
    e.code = static_cast<std::uint32_t>(ex.code());
    e.text = ex.what();
    std::string packed;
    if (!texts.empty()) {
        // The exception's own text goes first and the contexts after it; flag 1 marks the text as
        // packed.
        texts.emplace(texts.begin(), ex.what().begin(), ex.what().size());
        packed = packed_texts(texts);
        e.flag = 1;
        e.text = const_string(packed.data(), packed.data() + packed.size());
    }
    emit(e, true);
}

void event_forwarder::log_operation(log_op op, const_string text, std::uint32_t number, log_level level)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    event e(event_kind::log_operation);
    e.flag = static_cast<std::uint8_t>(op);
    e.level = static_cast<std::uint8_t>(level);
    e.code = number;
    e.text = text;
    // Only the last of a row of begins counts: each starts the entry anew.
    if (op == log_op::begin_entry) {
        m_begin = e;
        m_begin_waits = true;
        return;
    }
    // These are sent at once, as a record still in the buffer is lost if the process dies; the
    // other operations wait for a later send.
    emit(e, op == log_op::end_entry || op == log_op::checkpoint || op == log_op::threshold);
}

void event_forwarder::contexts_taken(std::vector<std::string> const& messages)
{
    std::string const packed = packed_texts(messages);
    event e(event_kind::contexts);
    e.text = const_string(packed.data(), packed.data() + packed.size());
    emit(e, false);
}

// Packs the file, the pieces and the contexts in that order, with the number of pieces in amount
// to tell the last two apart. Two pieces and one context make four texts with amount 2: text 0 is
// the file, 1 and 2 are pieces, 3 is a context.
void event_forwarder::entry_written(entry_value const& entry, std::vector<std::string> const& contexts)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    std::vector<std::string> texts;
    texts.reserve(1 + entry.pieces() + contexts.size());
    texts.emplace_back(entry.file().begin(), entry.file().size());
    for (std::size_t i = 0; i < entry.pieces(); ++i)
        texts.emplace_back(entry.piece(i).begin(), entry.piece(i).size());
    texts.insert(texts.end(), contexts.begin(), contexts.end());
    std::string const packed = packed_texts(texts);
    event e(event_kind::entry);
    // Taking the failure here keeps emit from adding an assertion_failed record for it as well.
    e.flag = static_cast<std::uint8_t>((entry.composed() ? entry_composed : 0) |
                                       (std::exchange(m_failure_waits, false) ? entry_after_failure : 0));
    e.level = static_cast<std::uint8_t>(entry.level());
    e.code = entry.line();
    e.amount = entry.pieces();
    e.text = const_string(packed.data(), packed.data() + packed.size());
    // A failure goes at once, as it always does.
    emit(e, entry.composed() || (e.flag & entry_after_failure) != 0);
}

// An unknown wall time is sent as 0. The flag tells an empty skip message from none at all.
void event_forwarder::case_finished(case_finish const& finish)
{
    event e(event_kind::case_finished);
    e.code = finish.unit.id;
    e.amount = finish.wall_us.value_or(0);
    if (finish.skip_message) {
        e.flag = 1;
        e.text = const_string(finish.skip_message->data(), finish.skip_message->data() + finish.skip_message->size());
    }
    emit(e, false);
}

void event_forwarder::output(std::uint8_t stream, char const* data, std::size_t size)
{
    event e(event_kind::output);
    e.flag = stream;
    e.text = const_string(data, data + size);
    emit(e, stream == 2);
}

// Sends only what is already in the buffer: new passes, a waiting failure or a waiting begin stay
// for the next emit.
void event_forwarder::send_now()
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    if (!m_closed)
        m_writer.send();
}

void event_forwarder::section_run() { emit(event(event_kind::section_run), true); }

void event_forwarder::done(bool critical)
{
    event e(event_kind::done);
    e.flag = critical ? 1 : 0;
    emit(e, true);
    // Set after the emit, which would otherwise drop the done event itself.
    m_closed = true;
}

event event_forwarder::unit_event(event_kind kind, test_unit const& tu)
{
    event e{kind};
    e.code = tu.id;
    return e;
}

// Adds, in this order, new passes, a waiting begin, a waiting failure and then e. With a waiting
// failure the buffer is sent whatever the caller asked.
void event_forwarder::emit(event const& e, bool send)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    if (m_closed)
        return;
    flush_passes();
    // A failure that no entry of its own followed goes on its own.
    if (std::exchange(m_failure_waits, false)) {
        m_writer.add(event(event_kind::assertion_failed));
        send = true;
    }
    m_writer.add(e);
    if (send)
        m_writer.send();
}

// Records differences, not totals: with elsewhere at 7 and m_sent_elsewhere at 5, amount starts at
// 2 and 7 is remembered. An amount of 0 adds no record.
void event_forwarder::flush_passes()
{
    event passes(event_kind::passes);
    counter_type const elsewhere = m_passes.elsewhere.load(std::memory_order_relaxed);
    passes.amount = static_cast<counter_type>(elsewhere - m_sent_elsewhere);
    m_sent_elsewhere = elsewhere;
    bool location_waits = false;
    // The running thread's count is its own, read on it alone.
    counter_type const inline_passes = m_passes.on_running_thread;
    if (!off_running_thread() && inline_passes != m_sent_inline) {
        passes.amount += static_cast<counter_type>(inline_passes - m_sent_inline);
        m_sent_inline = inline_passes;
        test_tools::tt_detail::quick_pass_slot const& slot = test_tools::tt_detail::quick_pass;
        if (slot.file) {
            passes.text = const_string(slot.file);
            passes.code = slot.line;
            location_waits = true;
        }
    }
    if (passes.amount != 0)
        m_writer.add(passes);
    // A pass whose location waits for the log came after the begin,
    // which that location's begin replaces.
    if (m_begin_waits && !location_waits)
        m_writer.add(m_begin);
    // Cleared in both cases, so a begin that was replaced is dropped, not written later.
    m_begin_waits = false;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
