// An init_unit_test_suite that crashes before it builds the tree: the master
// suite has no name yet, so the provisional document has the program's.
#include "../../support/deliberate_faults.hpp"

#include <quort/test/unit_test.hpp>

quort::unit_test::test_suite* init_unit_test_suite(int, char*[])
{
    quort_tests::write_through_null();
    return nullptr;
}

// Under AddressSanitizer the fault is left to the program's own handling, as
// it is without the sanitizer; other builds never call this.
extern "C" char const* __asan_default_options() { return "handle_segv=0"; }
