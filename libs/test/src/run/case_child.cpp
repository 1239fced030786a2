#include "run/detail/case_child.hpp"

#include <quort/test/detail/check_engine.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/exit_codes.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "running/fast_path.hpp"
#include "log/diverted_log.hpp"
#include "monitor/fatal_signal_hook.hpp"
#include "monitor/signal_end.hpp"
#include "running/case_finish.hpp"
#include "run/detail/event_forwarder.hpp"
#include "run/detail/test_case_run.hpp"
#include "running/running_case.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <new>
#include <streambuf>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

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

// The counts of the case's process. A process forked from it, such as a
// death check's, counts in a copy of its own: the one the program's
// process reads is the case's alone. This runs in that process right after
// the fork, which may come from a process with other threads, and does only
// what is safe there.
shared_pass_counts* s_shared_passes = nullptr;

void keep_counts_to_this_process()
{
    void* const at = s_shared_passes;
    counter_type const on_running_thread = s_shared_passes->on_running_thread;
    counter_type const elsewhere = s_shared_passes->elsewhere.load(std::memory_order_relaxed);
    if (mmap(at, sizeof(shared_pass_counts), PROT_READ | PROT_WRITE, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) ==
        MAP_FAILED)
        return;
    new (at) shared_pass_counts{on_running_thread, {elsewhere}};
}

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

void run_case_in_child(test_case const& tc, int fd, shared_pass_counts& passes)
{
    // The program's process runs one thread, so this one is a whole copy of
    // it, free to do anything the program does. Its observers and its log
    // send what they would do to the program's process, and nothing else
    // writes for the run: the JUnit file is the program's process's.
    detail::forget_fatal_signal_hook();
    detail::leave_run_ends_to_parent();
    test_tools::tt_detail::quick_pass.file = nullptr;
    s_shared_passes = &passes;
    pthread_atfork(nullptr, nullptr, &keep_counts_to_this_process);
    int code = exit_success;
    {
        event_forwarder forwarder(fd, tc.id, passes);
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
