/*
 * Runs test cases in a forked process and gathers what it sends back. The constructor maps shared
 * memory, opens a pipe for event records and a socket for the ids of further cases, and forks;
 * when a step fails it sets m_failure and returns before m_pid is set. While polling, read_pipe
 * appends bytes to m_sent, scan_sent finds the done record that closes each case, and
 * take_finished hands out that case's bytes. reap notices stops and the end of the process, and
 * ending then words the reason from the kill flags, the shared note and the wait status.
 */
#include "run/detail/case_process.hpp"

#include <quort/test/unit_test_suite.hpp>

#include "foundation/clock.hpp"
#include "foundation/signal_name.hpp"
#include "log/diverted_log.hpp"
#include "run/detail/case_fork.hpp"
#include "run/detail/event_channel.hpp"
#include "run/detail/processor_pin.hpp"
#include "run/detail/walk_signals.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <new>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

case_process::case_process(test_case const& tc, bool forks_per_case)
    : m_time_limit(tc.timeout),
      m_forks_per_case(forks_per_case)
{
    // What this process still holds would be written a second time by the
    // child.
    flush_log_sinks();
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);

    // Shared rather than private, so that the counts and the end note the child writes can still
    // be read here after it has died.
    void* const shared =
        mmap(nullptr, sizeof(case_shared_memory), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        m_failure = std::string("mmap: ") + std::strerror(errno);
        return;
    }
    m_shared = new (shared) case_shared_memory{{0, {0}}, {{false}, {0}, 0, {}, {}}, {0}, {false}, {false}, {0}, {0}};

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_failure = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    // With a standard stream closed, the pipe could take its number, and
    // what the case writes there would mix with the records.
    for (int& fd : fds)
        if (fd <= STDERR_FILENO) {
            // Takes the lowest free number from 3 up. A failure leaves -1 in the array, which the
            // check after the loop catches.
            int const moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
            ::close(fd);
            fd = moved;
        }
    if (fds[0] < 0 || fds[1] < 0) {
        m_failure = std::string("pipe: ") + std::strerror(errno);
        for (int const fd : fds)
            if (fd >= 0)
                ::close(fd);
        return;
    }
    // The cases after the first go down a socket, which a process that
    // ended makes fail without a signal.
    int commands[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, commands) != 0) {
        m_failure = std::string("socketpair: ") + std::strerror(errno);
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    // Taken before the fork, so that the child can compare it with getppid and notice a parent
    // that has already gone.
    pid_t const parent = getpid();
    pid_t const pid = fork();
    if (pid < 0) {
        m_failure = std::string("fork: ") + std::strerror(errno);
        for (int const fd : {fds[0], fds[1], commands[0], commands[1]})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    if (pid == 0) {
        end_with_parent(parent);
        ::close(fds[0]);
        if (commands[0] >= 0)
            ::close(commands[0]);
        m_commands = commands[1];
        // No case's process holds what the program's process keeps of
        // the others.
        close_kept_in_child();
        walk_signals::restore_in_child();
        // A worker that forks keeps to the program's processor, as the
        // program's process would, and its case processes take them all.
        if (forks_per_case)
            fork_cases_in_child(tc, fds[1], m_commands, *m_shared);
        current_processor_pin::release_in_child();
        run_cases_in_child(tc, fds[1], m_commands, *m_shared);
    }
    ::close(fds[1]);
    if (commands[1] >= 0)
        ::close(commands[1]);
    m_pid = pid;
    // With this process's write end closed above, a read returns 0 once the child, and whatever it
    // forked, have closed theirs.
    m_pipe = fds[0];
    m_commands = commands[0];
    // read_pipe drains until nothing is left, so a blocking pipe would hold the caller up until
    // the child wrote again.
    fcntl(m_pipe, F_SETFL, O_NONBLOCK);
    keep_descriptor(m_pipe);
    if (m_commands >= 0)
        keep_descriptor(m_commands);
    // Stays -1 where the system offers no such descriptor; poll_process then asks for the status
    // on each call.
    m_exit_fd = exit_fd_of(pid);
    if (m_exit_fd >= 0)
        keep_descriptor(m_exit_fd);
    start_deadline(true);
}

case_process::~case_process()
{
    // Once reaped, the process id may belong to another process, so nothing is signalled after
    // m_ended.
    if (started() && !m_ended) {
        kill(m_pid, SIGKILL);
        reap(true);
    }
    close_pipe();
    close_exit_fd();
    close_kept(m_commands);
    if (m_shared) {
        // Built by placement new in mapped memory, so it is destroyed by hand before the mapping
        // goes.
        m_shared->~case_shared_memory();
        munmap(m_shared, sizeof(case_shared_memory));
    }
}

void case_process::poll_process(bool may_have_changed)
{
    if (m_ended)
        return;
    if (m_pipe >= 0)
        read_pipe();
    scan_sent();
    // Without a descriptor for its end, the end of the pipe tells that the
    // process is ending; until then it is asked without waiting.
    if (may_have_changed || m_exit_fd < 0 || m_pipe < 0)
        reap(m_exit_fd < 0 && m_pipe < 0);
}

// Sends the signal and leaves the waiting to a later reap. m_killed lets ending name the time
// limit, and a deadline of 0 means none is running.
void case_process::kill_for_time_limit()
{
    if (m_ended)
        return;
    kill(m_pid, SIGKILL);
    m_killed = true;
    m_deadline_us = 0;
}

// Moves the start of the grace period for a stopped process; 0 means it is not stopped, and then
// nothing changes.
void case_process::restart_stop_grace(std::uint64_t now_us)
{
    if (m_stopped_since_us != 0)
        m_stopped_since_us = now_us;
}

void case_process::kill_for_stop()
{
    if (m_ended)
        return;
    kill(m_pid, SIGKILL);
    m_killed_for_stop = true;
    m_deadline_us = 0;
    m_stopped_since_us = 0;
}

void case_process::end_now()
{
    if (!started() || m_ended)
        return;
    kill(m_pid, SIGKILL);
    // reap also returns false for a report of a stop or a continue, which can come ahead of the
    // end, so one blocking call may not be enough.
    while (!m_ended)
        reap(true);
}

// Drops the bytes already read and shifts the offsets that point into m_sent. With 100 bytes read,
// a scan offset of 250 becomes 150, and a done end at 80 becomes 0 instead of wrapping below zero.
void case_process::forget_read()
{
    m_sent.erase(0, m_read_offset);
    m_scanned -= std::min(m_scanned, m_read_offset);
    for (std::size_t& end : m_done_ends)
        end -= std::min(end, m_read_offset);
    m_read_offset = 0;
}

void case_process::start_deadline(bool new_case)
{
    if (new_case) {
        m_killed = false;
        m_stopped_since_us = 0;
        m_case_start_us = monotonic_us();
    }
    // A limit of 0 sets no deadline; a limit of 5 s sets one 6,000,000 us from now. The limit is
    // widened before the multiplication so that a large one does not overflow. After a kill for
    // the limit, late records from the pipe must not set a new deadline.
    if (!m_killed)
        m_deadline_us = m_time_limit == 0 ? 0 : monotonic_us() + (std::uint64_t{m_time_limit} + 1) * 1000000u;
}

void case_process::scan_sent()
{
    event e;
    // Stops when no case is under way. A section_run record restarts the time limit, which so
    // holds for each run of a section, while the start time of the case stays.
    while (m_busy && read_event(m_sent, m_scanned, e)) {
        if (e.kind == event_kind::section_run)
            start_deadline(false);
        if (e.kind != event_kind::done)
            continue;
        // This is the offset just past the done record, so the bytes handed out for the case
        // include that record.
        m_done_ends.push_back(m_scanned);
        // A critical failure leaves a process no sound place for another
        // case; a process forked for the case has ended anyway. A worker
        // that ends leaves the case it was given next unstarted.
        m_retiring = e.flag != 0 && !m_forks_per_case;
        m_busy = !m_retiring && !m_queued.empty();
        if (m_busy) {
            // The next case was sent ahead through the socket, so its time starts as soon as the
            // previous one is done.
            m_time_limit = m_queued.front();
            m_queued.pop_front();
            start_deadline(true);
        }
    }
}

// Hands over the oldest finished case, without what was read before. With 40 bytes read and ends
// at 100 and 260, bytes 40 to 99 are appended, 100 are erased and the later end becomes 160.
bool case_process::take_finished(std::string& bytes)
{
    if (m_done_ends.empty())
        return false;
    std::size_t const end = m_done_ends.front();
    m_done_ends.pop_front();
    if (end > m_read_offset)
        bytes.append(m_sent, m_read_offset, end - m_read_offset);
    m_sent.erase(0, end);
    m_scanned -= end;
    for (std::size_t& later : m_done_ends)
        later -= end;
    m_read_offset = 0;
    return true;
}

void case_process::take_unread(std::string& bytes)
{
    if (m_sent.size() > m_read_offset)
        bytes.append(m_sent, m_read_offset, m_sent.size() - m_read_offset);
    m_sent.clear();
    m_scanned = 0;
    m_read_offset = 0;
}

// Accepts at most one case beyond the one under way. On false the case was not taken, and the
// caller still has to run it somewhere.
bool case_process::give(test_case const& tc)
{
    if (m_retiring || m_ended || m_commands < 0 || !m_queued.empty())
        return false;
    // The child is a fork of this program, so the bare id names the same case there.
    auto const id = static_cast<std::uint32_t>(tc.id);
    ssize_t written;
    do
        written = send(m_commands, &id, sizeof(id), MSG_NOSIGNAL);
    while (written < 0 && errno == EINTR);
    // The other end is gone or got only part of an id, so nothing more can be sent down this
    // socket.
    if (written != static_cast<ssize_t>(sizeof(id))) {
        m_retiring = true;
        return false;
    }
    if (m_busy) {
        // Only the limit needs to wait here; scan_sent takes it up when the current case is done.
        m_queued.push_back(tc.timeout);
        return true;
    }
    m_busy = true;
    m_time_limit = tc.timeout;
    start_deadline(true);
    return true;
}

void case_process::read_pipe()
{
    char buffer[65536];
    for (;;) {
        ssize_t const got = ::read(m_pipe, buffer, sizeof(buffer));
        if (got > 0) {
            m_sent.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // Reached at the end of the pipe or on an error that trying again does not cure.
        close_pipe();
        return;
    }
}

void case_process::close_pipe() { close_kept(m_pipe); }

void case_process::close_exit_fd() { close_kept(m_exit_fd); }

// Returns true only for the call that finds the process ended. A stop or a continue just updates
// the stop time, and a process with nothing to report gives 0 from wait4 when not blocking.
bool case_process::reap(bool block)
{
    int status = 0;
    struct rusage usage {};
    pid_t got;
    do
        got = wait4(m_pid, &status, (block ? 0 : WNOHANG) | WUNTRACED | WCONTINUED, &usage);
    while (got < 0 && errno == EINTR);
    // Someone else took its status: it has ended, how is not known.
    bool const unseen = got < 0 && errno == ECHILD;
    if (got != m_pid && !unseen)
        return false;
    if (unseen) {
        // The status stays 0 here, which would read as exit code 0, so ending looks at this flag
        // before it uses the status.
        m_status_taken = true;
    } else if (WIFSTOPPED(status)) {
        m_stop_signal = WSTOPSIG(status);
        m_stopped_since_us = monotonic_us();
        return false;
    } else if (WIFCONTINUED(status)) {
        m_stopped_since_us = 0;
        return false;
    }
    m_status = status;
    m_usage = usage;
    m_ended = true;
    m_end_us = monotonic_us();
    // All it wrote is in the pipe by now; a process it forked in turn may
    // hold the pipe open, and is not waited for.
    if (m_pipe >= 0) {
        read_pipe();
        close_pipe();
    }
    // The last bytes may hold a done record; a case that finished just before the process ended
    // still counts as finished.
    scan_sent();
    close_exit_fd();
    return true;
}

// The order of the tests decides the wording: a kill from here comes first, then the note the
// process left, and the bare wait status last.
early_end case_process::ending() const
{
    early_end end;
    end.wall_us = m_end_us > m_case_start_us ? m_end_us - m_case_start_us : 0;
    case_end_note const& note = m_shared->end;
    if (m_killed_for_stop) {
        char const* const name = signal_name(m_stop_signal);
        end.text = std::string("the test case's process was stopped by ") +
                   (name ? std::string(name) : std::to_string(m_stop_signal));
        return end;
    }
    // The status is checked too, as the process may have ended by itself just before the signal;
    // the later branches then tell how.
    if (m_killed && WIFSIGNALED(m_status) && WTERMSIG(m_status) == SIGKILL) {
        end.text =
            "the test case's process ended: killed after its time limit of " + std::to_string(m_time_limit) + " s";
        end.junit_type = "timeout";
        return end;
    }
    // note_end stores the length last, so a nonzero length means that text, code and kind are
    // complete.
    if (unsigned const length = note.text_length.load()) {
        end.text.assign(note.text, length);
        end.caught = true;
        end.code = static_cast<execution_exception::error_code>(note.code);
        end.junit_type = note.kind;
        return end;
    }
    if (note.channel_closed.load()) {
        end.text = "the test case's process closed the library's channel";
        return end;
    }
    bool const forked = m_shared->forked_ended.load();
    if (m_status_taken && !forked) {
        end.text = "the test case's process ended, and something else took its status";
        return end;
    }
    // When the worker forked a process for the case, that process's status counts, not the
    // worker's own.
    int const status = forked ? m_shared->forked_status.load() : m_status;
    if (WIFEXITED(status)) {
        end.text = "the test case's process ended: exit code " + std::to_string(WEXITSTATUS(status));
        end.junit_type = "exit";
        return end;
    }
    int const sig = WTERMSIG(status);
    char const* const name = signal_name(sig);
    end.text = std::string("the test case's process ended: signal ") + (name ? std::string(name) : std::to_string(sig));
    return end;
}

// Read from shared memory, so it includes passes the process counted but never sent before it
// died.
counter_type case_process::passes_counted() const
{
    if (!m_shared)
        return 0;
    shared_pass_counts const& passes = m_shared->passes;
    return static_cast<counter_type>(passes.on_running_thread + passes.elsewhere.load(std::memory_order_relaxed));
}

unsigned long case_process::processor_time_us() const
{
    auto const us = [](timeval const& t) {
        return static_cast<unsigned long>(t.tv_sec) * 1000000ul + static_cast<unsigned long>(t.tv_usec);
    };
    if (m_shared && m_shared->forked_ended.load())
        return static_cast<unsigned long>(m_shared->forked_cpu_us.load());
    // The usage covers the whole life of the process, earlier cases included, so the time at the
    // start of this case is taken off: 3,250,000 us in total and 3,000,000 at the start give
    // 250,000. A total below the start gives 0.
    std::uint64_t const start = m_shared ? m_shared->case_start_cpu_us.load() : 0;
    std::uint64_t const total = us(m_usage.ru_utime) + us(m_usage.ru_stime);
    return static_cast<unsigned long>(total > start ? total - start : 0);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
