#include "monitor/detail/crash_stack.hpp"

#include "foundation/byte_sink.hpp"
#include "foundation/signal_name.hpp"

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

void write_signal_name(unit_test::ut_detail::byte_sink& out, int sig)
{
    if (char const* const name = unit_test::ut_detail::signal_name(sig))
        out.put(name);
    else
        out.put_number(static_cast<unsigned>(sig));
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

// The sanitizer's printer is what its own handler of the signal would have
// called. Otherwise backtrace() walks the stack with the unwinder loaded in
// advance, and backtrace_symbols_fd() names each frame from the dynamic
// symbol table, writing straight to the descriptor with no allocation; a
// program linked without its symbols exported (-rdynamic) shows module
// offsets and addresses instead of the names of its own functions. Its look-up
// takes the dynamic linker's lock, which could only hang if the signal
// interrupted the dynamic linker itself.
void write_crash_stack(int sig)
{
    unit_test::ut_detail::fd_sink err(STDERR_FILENO);
    err.put("--- stack at signal ");
    write_signal_name(err, sig);
    err.put(" ---\n");
    err.flush();
    if (__sanitizer_print_stack_trace) {
        __sanitizer_print_stack_trace();
    } else {
#ifdef QUORT_HAS_BACKTRACE
        void* frames[128];
        int const depth = backtrace(frames, 128);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
#else
        err.put("(no stack walk on this platform)\n");
#endif
    }
    err.put("--- end of stack ---\n");
    err.flush();
}

} // namespace detail
} // namespace quort
