#ifndef QUORT_TEST_SRC_FOUNDATION_SIGNAL_NAME_HPP
#define QUORT_TEST_SRC_FOUNDATION_SIGNAL_NAME_HPP

namespace quort {
namespace unit_test {
namespace ut_detail {

// The name the library writes for a signal, as "SIGSEGV"; null for a
// signal it has no name for, which is then written as its number. Safe in
// a signal handler.
char const* signal_name(int sig);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
