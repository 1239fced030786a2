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
#include "run/detail/case_fork.hpp"
#include "run/detail/case_memory.hpp"
#include "running/case_finish.hpp"
#include "run/detail/event_forwarder.hpp"
#include "run/detail/processor_pin.hpp"
#include "run/detail/test_case_run.hpp"
#include "running/running_case.hpp"
#include "running/sections.hpp"

#include <cstddef>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <streambuf>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// The forwarder of the case this process runs now, told of each new run of
// the case's body.
event_forwarder* s_running_forwarder = nullptr;

void tell_section_run()
{
    if (s_running_forwarder)
        s_running_forwarder->section_run();
}

// A standard stream of the case, as the forwarder of the case running takes
// it; in a process forked from the case's, such as a death check's, the
// stream's descriptor.
class stream_sink {
public:
    explicit stream_sink(std::uint8_t stream) : m_stream(stream), m_owner(getpid()) {}

    void forward_to(event_forwarder* forwarder) { m_forwarder = forwarder; }

    void write(char const* data, std::size_t size)
    {
        if (getpid() == m_owner && m_forwarder) {
            m_forwarder->output(m_stream, data, size);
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
        if (getpid() == m_owner && m_forwarder)
            m_forwarder->send_now();
    }

private:
    event_forwarder* m_forwarder = nullptr;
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

// The next case the program's process gives, by its id; null once it
// gives no more.
test_case const* next_case(int commands)
{
    std::uint32_t id = 0;
    char* const into = reinterpret_cast<char*>(&id);
    std::size_t got = 0;
    while (got < sizeof(id)) {
        ssize_t const n = ::read(commands, into + got, sizeof(id) - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return nullptr;
        got += static_cast<std::size_t>(n);
    }
    return &framework::get<test_case>(id);
}

} // namespace

void run_cases_in_child(test_case const& first, int fd, int commands, case_shared_memory& shared)
{
    // The program's process runs one thread, so this one is a whole copy of
    // it, free to do anything the program does. Its observers and its log
    // send what they would do to the program's process, and nothing else
    // writes for the run: the JUnit file is the program's process's.
    detail::forget_fatal_signal_hook();
    share_with_program(shared);
    // What the cases write to the standard streams keeps its place among
    // their events; a write straight to a descriptor goes out as it is
    // written.
    stream_sink out(1);
    stream_sink err(2);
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
    int code = exit_success;
    for (test_case const* tc = &first; tc;) {
        start_case_in_shared_memory(shared);
        test_tools::tt_detail::quick_pass.file = nullptr;
        event_forwarder forwarder(fd, tc->id, shared.passes, shared.end.channel_closed);
        framework::reset_observers();
        framework::register_observer(forwarder);
        reset_case_finish_listeners();
        add_case_finish_listener(forwarder);
        // The forwarder counts passes as the collector does.
        fast_path_observers(true);
        divert_log(forwarder);
        out.forward_to(&forwarder);
        err.forward_to(&forwarder);
        s_running_forwarder = &forwarder;
        set_section_run_hook(&tell_section_run);
        bool critical = true;
        try {
            critical = run_test_case(*tc, nullptr);
            std::fflush(nullptr);
            forwarder.done(critical);
            shared.done_sent.store(!shared.end.channel_closed.load());
        } catch (...) {
            code = exit_execution_failure;
        }
        out.forward_to(nullptr);
        err.forward_to(nullptr);
        s_running_forwarder = nullptr;
        // After a critical failure the process is no sound place for
        // another case, nor one whose channel the case closed.
        if (critical || commands < 0 || shared.end.channel_closed.load())
            break;
        tc = next_case(commands);
    }
    _exit(code);
}

namespace {

std::uint64_t microseconds(rusage const& usage)
{
    auto const us = [](timeval const& t) {
        return static_cast<std::uint64_t>(t.tv_sec) * 1000000u + static_cast<std::uint64_t>(t.tv_usec);
    };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

// Waits for the case's process pid to end: its wait status, or -1 when it
// could not be waited for. A stop the process does not come back from
// within a fifth of a second, as it does when the terminal stopped the
// program with it, is passed on to this process.
int wait_for_case(pid_t pid, rusage& usage)
{
    for (;;) {
        int status = 0;
        pid_t const got = wait4(pid, &status, WUNTRACED, &usage);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != pid)
            return -1;
        if (!WIFSTOPPED(status))
            return status;
        bool went_on = false;
        for (int i = 0; i < 20 && !went_on; ++i) {
            usleep(10000);
            int now = 0;
            pid_t const seen = wait4(pid, &now, WNOHANG | WUNTRACED | WCONTINUED, &usage);
            if (seen == pid && WIFCONTINUED(now))
                went_on = true;
            else if (seen == pid && !WIFSTOPPED(now))
                return now;
        }
        if (!went_on)
            raise(WSTOPSIG(status));
    }
}

} // namespace

void fork_cases_in_child(test_case const& first, int fd, int commands, case_shared_memory& shared)
{
    pid_t const worker = getpid();
    // The worker waits for its cases' processes whatever test code set
    // SIGCHLD to; each case's process has the test code's action back.
    struct sigaction tests_action {};
    struct sigaction waiting {};
    waiting.sa_handler = SIG_DFL;
    sigemptyset(&waiting.sa_mask);
    sigaction(SIGCHLD, &waiting, &tests_action);
    for (test_case const* tc = &first; tc; tc = next_case(commands)) {
        shared.done_sent.store(false);
        pid_t const pid = fork();
        if (pid < 0)
            _exit(exit_execution_failure);
        if (pid == 0) {
            end_with_parent(worker);
            sigaction(SIGCHLD, &tests_action, nullptr);
            ::close(commands);
            current_processor_pin::release_in_child();
            run_cases_in_child(*tc, fd, -1, shared);
        }
        rusage usage{};
        int const status = wait_for_case(pid, usage);
        if (status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == exit_success && shared.done_sent.load())
            continue;
        shared.forked_status.store(status < 0 ? 0 : status);
        shared.forked_cpu_us.store(microseconds(usage));
        shared.forked_ended.store(true);
        _exit(exit_success);
    }
    _exit(exit_success);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
