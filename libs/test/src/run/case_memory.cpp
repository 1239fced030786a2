#include "run/detail/case_memory.hpp"

#include <quort/test/execution_monitor.hpp>

#include "monitor/signal_end.hpp"
#include "run/detail/case_exit_watch.hpp"

#include <cstring>
#include <new>
#include <string>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// The memory the case's process shares with the program's. A process
// forked from it, such as a death check's, counts in a copy of its own and
// notes nothing: what the program's process reads is the case's alone.
// This runs in that process right after the fork, which may come from a
// process with other threads, and does only what is safe there.
case_shared_memory* s_shared = nullptr;

void keep_counts_to_this_process()
{
    void* const at = s_shared;
    counter_type const on_running_thread = s_shared->passes.on_running_thread;
    counter_type const elsewhere = s_shared->passes.elsewhere.load(std::memory_order_relaxed);
    if (mmap(at, sizeof(case_shared_memory), PROT_READ | PROT_WRITE, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) ==
        MAP_FAILED)
        return;
    new (at) case_shared_memory{
        {on_running_thread, {elsewhere}}, {{false}, {0}, 0, {}, {}}, {0}, {false}, {false}, {0}, {0}};
}

// What the program's process is to log for the case, once. Signal-safe:
// called from the end of a run that a signal brings, and from exit.
void note_end(const_string text, execution_exception::error_code code, char const* kind)
{
    case_end_note& note = s_shared->end;
    if (note.text_length.load() != 0 || text.is_empty())
        return;
    std::size_t const length = text.size() < case_end_note::text_room ? text.size() : case_end_note::text_room;
    std::memcpy(note.text, text.begin(), length);
    note.code = static_cast<int>(code);
    std::size_t const kind_length = std::strlen(kind) < sizeof(note.kind) ? std::strlen(kind) : sizeof(note.kind) - 1;
    std::memcpy(note.kind, kind, kind_length);
    note.text_length.store(static_cast<unsigned>(length));
}

void note_signal_end(detail::run_end const& end) { note_end(end.message, end.code, ""); }

void note_exit(std::string const& what) { note_end(what, execution_exception::ec_system_fatal_error, "exit"); }

} // namespace

void share_with_program(case_shared_memory& shared)
{
    s_shared = &shared;
    detail::leave_run_ends_to_parent(&note_signal_end);
    note_exits_for_parent(&note_exit);
    pthread_atfork(nullptr, nullptr, &keep_counts_to_this_process);
}

void start_case_in_shared_memory(case_shared_memory& shared)
{
    shared.passes.on_running_thread = 0;
    shared.passes.elsewhere.store(0);
    shared.end.text_length.store(0);
    shared.end.kind[0] = '\0';
    shared.done_sent.store(false);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto const us = [](timeval const& t) {
        return static_cast<std::uint64_t>(t.tv_sec) * 1000000u + static_cast<std::uint64_t>(t.tv_usec);
    };
    shared.case_start_cpu_us.store(us(usage.ru_utime) + us(usage.ru_stime));
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
