#ifndef QUORT_TESTS_SUPPORT_DELIBERATE_FAULTS_HPP
#define QUORT_TESTS_SUPPORT_DELIBERATE_FAULTS_HPP

namespace quort_tests {

// Real machine faults, for the tests of the signal handling. Each raises its
// signal from the faulting instruction itself and does not return while the
// signal is caught. The sanitizers are kept out of them, since the fault is
// the point.

// SIGSEGV from a store through a null pointer.
void write_through_null();
// SIGFPE from an integer division by zero.
void divide_by_zero();
// SIGBUS from a read of a mapped page that lies wholly past the end of its file.
void read_past_end_of_mapping();
// SIGSEGV from running out of stack; the stack limit is capped at 8 MiB
// first, so that an unlimited stack cannot eat the memory.
void overflow_stack();
// Never returns; ended only by a signal, a time limit's for example.
void spin_forever();

} // namespace quort_tests

#endif
