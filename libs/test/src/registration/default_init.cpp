// The initialisation of a program linked with the unit test framework that
// defines no init_unit_test_suite of its own. It is an archive member of its
// own, so the linker takes it only when the program leaves the function
// undefined.
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "registration/auto_registry.hpp"
#include "config/setup_error.hpp"

#include <string>

// The registered units join the master suite once this returns. A program
// without a single test case fails: a run that passes while testing nothing
// would hide a test file left out of the build.
quort::unit_test::test_suite* init_unit_test_suite(int argc, char* argv[])
{
    using namespace quort::unit_test;

    std::string const name = ut_detail::default_master_suite_name(argc, argv);
    if (!ut_detail::has_registered_test_case())
        throw ut_detail::setup_error("test program \"" + name + "\" has no test case");
    return new test_suite(name);
}
