#ifndef QUORT_TEST_SRC_MONITOR_DETAIL_CRASH_STACK_HPP
#define QUORT_TEST_SRC_MONITOR_DETAIL_CRASH_STACK_HPP

namespace quort {
namespace detail {

// Does, outside any signal handler, what the first stack walk would
// otherwise do inside one: the C library loads its unwinder then, which
// allocates. Cheap after the first call.
void prepare_crash_stack();

// Writes the calling thread's stack to standard error, innermost call
// first, between the line "--- stack at signal <name> ---" and the line
// "--- end of stack ---". Safe inside a signal handler once prepared.
void write_crash_stack(int sig);

} // namespace detail
} // namespace quort

#endif
