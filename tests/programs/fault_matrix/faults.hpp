#ifndef QUORT_TESTS_FAULT_MATRIX_FAULTS_HPP
#define QUORT_TESTS_FAULT_MATRIX_FAULTS_HPP

// The faults of the matrix, by the name the runs give on the command line:
// segv, bus, fpe, abort, trap, timeout, stack_overflow.

// Raises the named fault; returns only for an unknown name.
void raise_fault(char const* name);

// The time limit, in seconds, of the monitored call that raises the fault:
// short for the time-out, which needs it, and long for the others, whose
// alarm must be cancelled all the same.
int time_limit_for(char const* name);

#endif
