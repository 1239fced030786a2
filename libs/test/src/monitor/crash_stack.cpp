#include "monitor/crash_stack.hpp"

#include "foundation/byte_sink.hpp"
#include "foundation/signal_name.hpp"
#include "monitor/detail/frame_lookup.hpp"
#include "monitor/detail/stack_text.hpp"
#include "monitor/detail/symbolizer.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The frames kept for writing once the monitor has recovered: at most
// max_taken from the interrupted one, out of a walk long enough to hold the
// handler's own frames above them too.
constexpr int max_taken = 256;
constexpr int max_above = 32;
void* s_walk[max_taken + max_above];
void* const* s_taken = s_walk;
std::size_t s_taken_count = 0;
int s_taken_sig = 0;
bool s_first_exact = false;
bool s_deeper_not_taken = false;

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

void put_block_start(unit_test::ut_detail::fd_sink& err, int sig)
{
    err.put("--- stack at signal ");
    if (char const* const name = unit_test::ut_detail::signal_name(sig))
        err.put(name);
    else
        err.put_number(static_cast<unsigned>(sig));
    err.put(" ---\n");
}

#ifdef QUORT_HAS_BACKTRACE
// backtrace_symbols_fd() names each frame from the dynamic symbol table,
// writing straight to the descriptor with no allocation; a program linked
// without its symbols exported (-rdynamic) shows module offsets and
// addresses instead of the names of its own functions. Its look-up takes
// the dynamic linker's lock, which could only hang if the signal
// interrupted the dynamic linker itself. For the log the names go through a
// pipe that does not block, so a stack longer than the pipe holds is cut
// rather than left waiting for a reader; pipe, fcntl, read and close are
// all safe in a signal handler.
void keep_plain(void* const* frames, int depth)
{
    s_kept_size.store(0);
    int ends[2];
    if (pipe(ends) != 0)
        return;
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    backtrace_symbols_fd(frames, depth, ends[1]);
    close(ends[1]);
    keep_from_pipe(ends[0]);
    close(ends[0]);
}
#endif

// The text ends at the last whole line that fits.
void keep_text(std::string const& text)
{
    std::size_t size = text.size();
    if (size > sizeof(s_kept)) {
        std::size_t const last_newline = text.rfind('\n', sizeof(s_kept) - 1);
        size = last_newline == std::string::npos ? 0 : last_newline + 1;
    }
    std::memcpy(s_kept, text.data(), size);
    s_kept_size.store(size);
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
// advance.
void take_crash_stack(int sig)
{
#ifdef QUORT_HAS_BACKTRACE
    void* frames[128];
#endif
    if (s_into_log) {
#ifdef QUORT_HAS_BACKTRACE
        keep_plain(frames, backtrace(frames, 128));
#endif
        return;
    }

    unit_test::ut_detail::fd_sink err(STDERR_FILENO);
    put_block_start(err, sig);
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

// Only the walk, into memory set aside for it: the names are looked up
// once the handler has returned.
void take_crash_frames(int sig, void const* pc, void const* call_site)
{
#ifdef QUORT_HAS_BACKTRACE
    int const depth = backtrace(s_walk, max_taken + max_above);
    int start = 0;
    s_first_exact = false;
    for (int i = 0; pc && i < depth && i < max_above; ++i)
        if (s_walk[i] == pc) {
            start = i;
            s_first_exact = true;
            break;
        }
    int end = depth;
    bool reached = false;
    for (int i = start; call_site && i < depth; ++i)
        if (s_walk[i] == call_site) {
            end = i;
            reached = true;
            break;
        }
    s_taken = s_walk + start;
    s_taken_count = static_cast<std::size_t>(end - start < max_taken ? end - start : max_taken);
    s_deeper_not_taken = end - start > max_taken || (!reached && depth == max_taken + max_above);
    s_taken_sig = sig;
#else
    static_cast<void>(sig);
    static_cast<void>(pc);
    static_cast<void>(call_site);
#endif
}

void settle_exhausted_stack(void const* fault_address, void const* sp)
{
    // Only open, pread and close: async-signal-safe.
    constexpr std::uintptr_t page = 4096;
    constexpr std::size_t settled = 64 * 1024;
    auto const fault = reinterpret_cast<std::uintptr_t>(fault_address);
    auto const top = reinterpret_cast<std::uintptr_t>(sp);
    // A sanitizer's runtime would take the copy for a write over its
    // guarded stack; no memory checker runs beside one.
    if (__sanitizer_print_stack_trace || top == 0 || fault + page < top || fault > top + page)
        return;
    int const mem = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (mem < 0)
        return;
    // Page by page: the interrupted stack pointer may lie in the unmapped
    // page below the stack, whose copy fails alone.
    for (std::uintptr_t at = top; at < top + settled;) {
        std::size_t const length = static_cast<std::size_t>(page - at % page);
        static_cast<void>(pread(mem, reinterpret_cast<void*>(at), length, static_cast<off_t>(at)));
        at += length;
    }
    close(mem);
}

bool crash_frames_taken() { return s_taken_count != 0; }

void write_taken_crash_stack(bool named)
{
    if (s_taken_count == 0)
        return;
    unit_test::ut_detail::fd_sink err(STDERR_FILENO);
    if (named) {
        std::string const text =
            stack_text(look_up_frames(s_taken, s_taken_count, s_first_exact, find_symbolizer(std::getenv("PATH"))),
                       s_deeper_not_taken);
        if (s_into_log) {
            keep_text(text);
        } else {
            put_block_start(err, s_taken_sig);
            err.put(unit_test::const_string(text.data(), text.data() + text.size()));
            err.put("--- end of stack ---\n");
            err.flush();
        }
    } else {
#ifdef QUORT_HAS_BACKTRACE
        int const depth = static_cast<int>(s_taken_count);
        if (s_into_log) {
            keep_plain(s_taken, depth);
        } else {
            put_block_start(err, s_taken_sig);
            err.flush();
            backtrace_symbols_fd(s_taken, depth, STDERR_FILENO);
            err.put("--- end of stack ---\n");
            err.flush();
        }
#endif
    }
    s_taken_count = 0;
}

unit_test::const_string kept_crash_stack() { return unit_test::const_string(s_kept, s_kept + s_kept_size.load()); }

void drop_kept_crash_stack() { s_kept_size.store(0); }

} // namespace detail
} // namespace quort
