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

// In a signal handler, once prepared: the calling thread's stack, innermost
// call first, goes where set above. To standard error it is written between
// the line "--- stack at signal <name> ---" and the line
// "--- end of stack ---"; for the log it is kept, one frame a line, until
// the log takes it.
void take_crash_stack(int sig);

// The stack kept for the log, empty when none; and its release once logged.
unit_test::const_string kept_crash_stack();
void drop_kept_crash_stack();

} // namespace detail
} // namespace quort

#endif
