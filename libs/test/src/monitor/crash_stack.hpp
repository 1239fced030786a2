#ifndef QUORT_TEST_SRC_MONITOR_CRASH_STACK_HPP
#define QUORT_TEST_SRC_MONITOR_CRASH_STACK_HPP

#include <quort/test/basic_cstring.hpp>

namespace quort {
namespace detail {

// Does, outside any signal handler, what the first stack walk would
// otherwise do inside one: the C library loads its unwinder then, which
// allocates. Cheap after the first call.
void prepare_crash_stack();

// Where the stack of a fatal signal goes: to standard error, as a block
// between two marker lines (the default), or, when that stream holds an XML
// document the block would break, into the test case's fatal error entry
// in the log. Set outside any handler, before the run.
void set_crash_stack_into_log(bool into_log);
bool crash_stack_into_log();

// In a signal handler that ends the run, once prepared: the calling
// thread's stack, innermost call first, goes where set above, in the plain
// form, each frame as the dynamic linker names it. To standard error it is
// written between the line "--- stack at signal <name> ---" and the line
// "--- end of stack ---"; for the log it is kept, one frame a line, until
// the log takes it.
void take_crash_stack(int sig);

// In a signal handler the monitor recovers from, once prepared: keeps the
// calling thread's stack at signal sig for write_taken_crash_stack, from
// the interrupted instruction pc (null when unknown: from the walk's start)
// to the frame of the call that returns to call_site, which is left out
// with every frame below it (null: to the walk's end).
void take_crash_frames(int sig, void const* pc, void const* call_site);

// In a handler of SIGSEGV, before take_crash_frames: when the fault is the
// stack's end (fault_address within a page of the interrupted stack
// pointer sp), has the kernel copy the top of that stack onto itself. The
// bytes stay as they are; the memory checker, whose view of a call that
// faulted while pushing its return address is one slot off the
// processor's, then no longer takes the walk's reads there for reads of
// memory never written. Nothing under a sanitizer.
void settle_exhausted_stack(void const* fault_address, void const* sp);

// True while frames taken above wait to be written.
bool crash_frames_taken();

// Outside any handler, once the monitor has recovered: the frames taken
// above go where set, as take_crash_stack writes them, and are forgotten.
// named: the frames of the program's own code, each with its function,
// demangled, and its source line when a symbolizer on PATH knows it, else
// its module and offset, repeats folded (see stack_text); otherwise the
// plain form, which allocates nothing.
void write_taken_crash_stack(bool named);

// The stack kept for the log, empty when none; and its release once logged.
unit_test::const_string kept_crash_stack();
void drop_kept_crash_stack();

} // namespace detail
} // namespace quort

#endif
