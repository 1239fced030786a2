#include "monitor/crash_stack.hpp"

#include "foundation/byte_sink.hpp"
#include "foundation/signal_name.hpp"

#include <atomic>
#include <cstddef>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define QUORT_HAS_BACKTRACE 1
#endif

// Defined by the runtime of every sanitizer, when the program is built with
// one; null otherwise. Its report is the one users of the sanitizer know.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace quort {
namespace detail {

namespace {

bool s_into_log = false;

// The stack kept for the log: its text and its length, published once whole.
char s_kept[32 * 1024];
std::atomic<std::size_t> s_kept_size{0};

// Reads what the frames' names wrote into the pipe; the write end is closed
// first, so the read ends where the text does.
void keep_from_pipe(int read_end)
{
    std::size_t used = 0;
    while (used < sizeof(s_kept)) {
        ssize_t const got = read(read_end, s_kept + used, sizeof(s_kept) - used);
        if (got <= 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    s_kept_size.store(used);
}

} // namespace

void prepare_crash_stack()
{
#ifdef QUORT_HAS_BACKTRACE
    static bool const prepared = [] {
        void* frame[1];
        backtrace(frame, 1);
        return true;
    }();
    static_cast<void>(prepared);
#endif
}

void set_crash_stack_into_log(bool into_log) { s_into_log = into_log; }

bool crash_stack_into_log() { return s_into_log; }

// The sanitizer's printer is what its own handler of the signal would have
// called. Otherwise backtrace() walks the stack with the unwinder loaded in
// advance, and backtrace_symbols_fd() names each frame from the dynamic
// symbol table, writing straight to the descriptor with no allocation; a
// program linked without its symbols exported (-rdynamic) shows module
// offsets and addresses instead of the names of its own functions. Its look-up
// takes the dynamic linker's lock, which could only hang if the signal
// interrupted the dynamic linker itself. For the log the names go through a
// pipe that does not block, so a stack longer than the pipe holds is cut
// rather than left waiting for a reader; pipe, fcntl, read and close are
// all safe in a signal handler.
void take_crash_stack(int sig)
{
#ifdef QUORT_HAS_BACKTRACE
    void* frames[128];
#endif
    if (s_into_log) {
        s_kept_size.store(0);
#ifdef QUORT_HAS_BACKTRACE
        int ends[2];
        if (pipe(ends) != 0)
            return;
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        int const depth = backtrace(frames, 128);
        backtrace_symbols_fd(frames, depth, ends[1]);
        close(ends[1]);
        keep_from_pipe(ends[0]);
        close(ends[0]);
#endif
        return;
    }

    unit_test::ut_detail::fd_sink err(STDERR_FILENO);
    err.put("--- stack at signal ");
    if (char const* const name = unit_test::ut_detail::signal_name(sig))
        err.put(name);
    else
        err.put_number(static_cast<unsigned>(sig));
    err.put(" ---\n");
    err.flush();
    if (__sanitizer_print_stack_trace) {
        __sanitizer_print_stack_trace();
    } else {
#ifdef QUORT_HAS_BACKTRACE
        int const depth = backtrace(frames, 128);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
#else
        err.put("(no stack walk on this platform)\n");
#endif
    }
    err.put("--- end of stack ---\n");
    err.flush();
}

unit_test::const_string kept_crash_stack() { return unit_test::const_string(s_kept, s_kept + s_kept_size.load()); }

void drop_kept_crash_stack() { s_kept_size.store(0); }

} // namespace detail
} // namespace quort
