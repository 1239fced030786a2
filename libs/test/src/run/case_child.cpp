#include "run/detail/case_child.hpp"

#include <quort/test/detail/check_engine.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/exit_codes.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "checks/context_stack.hpp"
#include "checks/fast_path.hpp"
#include "log/diverted_log.hpp"
#include "monitor/fatal_signal_hook.hpp"
#include "monitor/signal_end.hpp"
#include "run/case_finish.hpp"
#include "run/detail/case_memory.hpp"
#include "run/detail/event_channel.hpp"
#include "run/detail/test_case_run.hpp"
#include "run/running_case.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>
#include <vector>

#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// The one observer of the process that runs a test case, and the tap of its
// log: each event becomes a record for the program's process. Passed
// assertions are only counted, as the fast path counts them, in memory the
// program's process reads should this one die; they go as one record
// before the next record of another kind, and so does the begin of the
// entry of the last of them, which is all the log keeps of them. Records
// are written at once but for unit starts, passes and the parts of an
// entry before its end, so that what a process that dies had sent is kept.
class event_forwarder final : public test_observer, public log_tap, public case_finish_listener {
public:
    event_forwarder(int fd, unit_id case_id, shared_pass_counts& passes, std::atomic<bool>& channel_closed)
        : m_writer(fd, &channel_closed),
          m_case_id(case_id),
          m_passes(passes)
    {}

    void test_start(counter_type amount) override
    {
        event e(event_kind::test_start);
        e.wide = amount;
        emit(e, true);
    }
    void test_finish() override { emit(event(event_kind::test_finish), true); }
    void test_aborted() override { emit(event(event_kind::test_aborted), true); }

    void test_unit_start(test_unit const& tu) override
    {
        // Counted here as the results collector counts them in the
        // program's process.
        if (tu.type == case_unit)
            fast_path_pass_counter(tu.id, &m_passes.on_running_thread);
        emit(unit_event(event_kind::unit_start, tu), false);
    }
    void test_unit_finish(test_unit const& tu, unsigned long elapsed) override
    {
        event e = unit_event(event_kind::unit_finish, tu);
        e.wide = elapsed;
        // The case's own finish goes with the end that follows it.
        emit(e, tu.id != m_case_id);
    }
    void test_unit_skipped(test_unit const& tu) override { emit(unit_event(event_kind::unit_skipped, tu), true); }
    void test_unit_aborted(test_unit const& tu) override { emit(unit_event(event_kind::unit_aborted, tu), true); }

    void assertion_result(bool passed) override
    {
        std::lock_guard<std::recursive_mutex> const lock(report_mutex());
        if (passed)
            m_passes.elsewhere.fetch_add(1, std::memory_order_relaxed);
        else
            emit(event(event_kind::assertion_failed), true);
    }

    void exception_caught(execution_exception const& ex) override
    {
        // The log reports an exception with these contexts unless a
        // checkpoint's came after them.
        send_contexts(case_start_contexts(), 1);
        event e(event_kind::exception);
        e.number = static_cast<std::uint32_t>(ex.code());
        e.text = ex.what();
        emit(e, true);
    }

    void log_operation(log_op op, const_string text, std::uint32_t number, log_level level) override
    {
        std::lock_guard<std::recursive_mutex> const lock(report_mutex());
        event e(event_kind::log_operation);
        e.small = static_cast<std::uint8_t>(op);
        e.small2 = static_cast<std::uint8_t>(level);
        e.number = number;
        e.text = text;
        // Only the last of a row of begins counts: each starts the entry anew.
        if (op == log_op::begin_entry) {
            m_begin = e;
            m_begin_waits = true;
            return;
        }
        emit(e, op == log_op::end_entry || op == log_op::checkpoint || op == log_op::threshold);
    }

    void contexts_taken(std::vector<std::string> const& messages) override { send_contexts(messages, 0); }

    void case_finished(case_finish const& finish) override
    {
        event e(event_kind::case_finished);
        e.number = finish.unit.id;
        e.wide = finish.wall_us;
        if (finish.skip_message) {
            e.small = 1;
            e.text =
                const_string(finish.skip_message->data(), finish.skip_message->data() + finish.skip_message->size());
        }
        emit(e, false);
    }

    // What the case writes to a standard stream (1 or 2), in order with
    // the other records; standard error at once, as it is not buffered.
    void output(std::uint8_t stream, char const* data, std::size_t size)
    {
        event e(event_kind::output);
        e.small = stream;
        e.text = const_string(data, data + size);
        emit(e, stream == 2);
    }

    // Sends what is gathered, for a stream that is flushed.
    void send_now()
    {
        std::lock_guard<std::recursive_mutex> const lock(report_mutex());
        if (!m_closed)
            m_writer.send();
    }

    // The case is over: the last record, after which nothing is sent.
    void done(bool critical)
    {
        event e(event_kind::done);
        e.small = critical ? 1 : 0;
        emit(e, true);
        m_closed = true;
    }

private:
    static event unit_event(event_kind kind, test_unit const& tu)
    {
        event e{kind};
        e.number = tu.id;
        return e;
    }

    // which: the kind of contexts record.
    void send_contexts(std::vector<std::string> const& messages, std::uint8_t which)
    {
        std::string const packed = packed_texts(messages);
        event e(event_kind::contexts);
        e.small = which;
        e.text = const_string(packed.data(), packed.data() + packed.size());
        emit(e, false);
    }

    void emit(event const& e, bool send)
    {
        std::lock_guard<std::recursive_mutex> const lock(report_mutex());
        if (m_closed)
            return;
        flush_passes();
        m_writer.add(e);
        if (send)
            m_writer.send();
    }

    void flush_passes()
    {
        event passes(event_kind::passes);
        counter_type const elsewhere = m_passes.elsewhere.load(std::memory_order_relaxed);
        passes.wide = static_cast<counter_type>(elsewhere - m_sent_elsewhere);
        m_sent_elsewhere = elsewhere;
        bool location_waits = false;
        // The running thread's count is its own, read on it alone.
        counter_type const inline_passes = m_passes.on_running_thread;
        if (!off_running_thread() && inline_passes != m_sent_inline) {
            passes.wide += static_cast<counter_type>(inline_passes - m_sent_inline);
            m_sent_inline = inline_passes;
            test_tools::tt_detail::quick_pass_slot const& slot = test_tools::tt_detail::quick_pass;
            if (slot.file) {
                passes.text = const_string(slot.file);
                passes.number = slot.line;
                location_waits = true;
            }
        }
        if (passes.wide != 0)
            m_writer.add(passes);
        // A pass whose location waits for the log came after the begin,
        // which that location's begin replaces.
        if (m_begin_waits && !location_waits)
            m_writer.add(m_begin);
        m_begin_waits = false;
    }

    event_writer m_writer;
    unit_id const m_case_id;
    shared_pass_counts& m_passes;
    // How many of each count have gone in records.
    counter_type m_sent_inline = 0;
    counter_type m_sent_elsewhere = 0;
    event m_begin{event_kind::log_operation};
    bool m_begin_waits = false;
    bool m_closed = false;
};

// A standard stream of the case, as the forwarder takes it; in a process
// forked from the case's, such as a death check's, the stream's descriptor.
class stream_sink {
public:
    stream_sink(event_forwarder& forwarder, std::uint8_t stream)
        : m_forwarder(forwarder),
          m_stream(stream),
          m_owner(getpid())
    {}

    void write(char const* data, std::size_t size)
    {
        if (getpid() == m_owner) {
            m_forwarder.output(m_stream, data, size);
            return;
        }
        while (size != 0) {
            ssize_t const written = ::write(m_stream, data, size);
            if (written <= 0)
                return;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
    }

    void flush()
    {
        if (getpid() == m_owner)
            m_forwarder.send_now();
    }

private:
    event_forwarder& m_forwarder;
    std::uint8_t const m_stream;
    pid_t const m_owner;
};

// The buffer of std::cout, std::cerr and std::clog in the case's process;
// it keeps nothing itself.
class sink_buffer final : public std::streambuf {
public:
    explicit sink_buffer(stream_sink& sink) : m_sink(sink) {}

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            char const ch = traits_type::to_char_type(c);
            m_sink.write(&ch, 1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(char const* s, std::streamsize n) override
    {
        m_sink.write(s, static_cast<std::size_t>(n));
        return n;
    }

    int sync() override
    {
        m_sink.flush();
        return 0;
    }

private:
    stream_sink& m_sink;
};

#if defined(__GLIBC__)
// The C library's stdout and stderr in the case's process, unbuffered so
// that what they write keeps its place among the records.
ssize_t write_to_sink(void* sink, char const* data, std::size_t size)
{
    static_cast<stream_sink*>(sink)->write(data, size);
    return static_cast<ssize_t>(size);
}

FILE* file_for(stream_sink& sink)
{
    cookie_io_functions_t functions{};
    functions.write = &write_to_sink;
    FILE* const file = fopencookie(&sink, "w", functions);
    if (file)
        setvbuf(file, nullptr, _IONBF, 0);
    return file;
}
#endif

} // namespace

void run_case_in_child(test_case const& tc, int fd, case_shared_memory& shared)
{
    // The program's process runs one thread, so this one is a whole copy of
    // it, free to do anything the program does. Its observers and its log
    // send what they would do to the program's process, and nothing else
    // writes for the run: the JUnit file is the program's process's.
    detail::forget_fatal_signal_hook();
    share_with_program(shared);
    test_tools::tt_detail::quick_pass.file = nullptr;
    int code = exit_success;
    {
        event_forwarder forwarder(fd, tc.id, shared.passes, shared.end.channel_closed);
        framework::reset_observers();
        framework::register_observer(forwarder);
        reset_case_finish_listeners();
        add_case_finish_listener(forwarder);
        // The forwarder counts passes as the collector does.
        fast_path_observers(true);
        divert_log(forwarder);
        // What the case writes to the standard streams keeps its place
        // among its events; a write straight to a descriptor goes out as
        // it is written.
        stream_sink out(forwarder, 1);
        stream_sink err(forwarder, 2);
        sink_buffer out_buffer(out);
        sink_buffer err_buffer(err);
        std::cout.rdbuf(&out_buffer);
        std::cerr.rdbuf(&err_buffer);
        std::clog.rdbuf(&err_buffer);
#if defined(__GLIBC__)
        if (FILE* const file = file_for(out))
            stdout = file;
        if (FILE* const file = file_for(err))
            stderr = file;
#endif
        try {
            bool const critical = run_test_case(tc, nullptr);
            std::fflush(nullptr);
            forwarder.done(critical);
        } catch (...) {
            code = exit_execution_failure;
        }
    }
    _exit(code);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
