// test_main sees every argument that is not the library's, in order: the
// runs give arg1 to argN with the library's options among them.
#include <quort/test/test_exec_monitor.hpp>
#include <quort/test/test_tools.hpp>

#include <string>

int test_main(int argc, char* argv[])
{
    int mismatches = 0;
    for (int i = 1; i < argc; ++i)
        if (argv[i] != "arg" + std::to_string(i))
            ++mismatches;
    QUORT_CHECK_EQUAL(argc, 10001);
    QUORT_CHECK(argv[argc] == nullptr);
    QUORT_CHECK_EQUAL(mismatches, 0);
    return 0;
}
