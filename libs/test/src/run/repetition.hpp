#ifndef QUORT_TEST_SRC_RUN_REPETITION_HPP
#define QUORT_TEST_SRC_RUN_REPETITION_HPP

namespace quort {
namespace unit_test {
namespace ut_detail {

// Runs the test cases runtime_config::repeat() times, each time a whole
// framework::run (its global fixtures built and destroyed, its log opened
// and closed), and stops after the first time the master suite does not
// pass: the results collector and the JUnit file then hold that time's
// results. When there are several, each logs "Repetition K of N" at
// message level right after its log's opening.
void run_repeatedly();

// The seed the running time shuffles its order with, given the one the
// setting asks for: that one the first time, and each later time the next
// of a sequence that one starts, from 2 to 2147483646, so that the seed
// logged with it runs the same order again as --random's value.
unsigned int repetition_seed(unsigned int asked);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
