#ifndef QUORT_TESTS_SUPPORT_INIT_HOOK_HPP
#define QUORT_TESTS_SUPPORT_INIT_HOOK_HPP

#include <quort/test/fwd_decl.hpp>

namespace quort_tests {

// The unit tests link the library without a program of their own, so the
// initialisation function that framework::init calls is supplied here and
// forwards to whatever a test installs.
using init_function = quort::unit_test::test_suite* (*)(int argc, char* argv[]);

void set_init_function(init_function f);

} // namespace quort_tests

#endif
