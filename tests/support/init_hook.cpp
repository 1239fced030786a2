/*
 * init_unit_test_suite hands its arguments to the installed function and returns null while none
 * is set.
 */
#include "init_hook.hpp"

#include <quort/test/framework.hpp>

namespace {
quort_tests::init_function s_init = nullptr;
}

void quort_tests::set_init_function(init_function f) { s_init = f; }

quort::unit_test::test_suite* init_unit_test_suite(int argc, char* argv[])
{
    return s_init ? s_init(argc, argv) : nullptr;
}
