// A test_main program whose behaviour is chosen by its first argument, so one
// program covers the exit codes, the removal of consumed options, and every
// log, report and progress format.
//   pass  - one passing check, returns 0
//   fail  - one passing check, returns 1
//   throw - throws a standard runtime error
//   args  - prints the argument count and vector it received, returns 0
#include <quort/test/test_exec_monitor.hpp>

#include <cstring>
#include <iostream>
#include <stdexcept>

int test_main(int argc, char* argv[])
{
    char const* const mode = argc > 1 ? argv[1] : "";

    if (std::strcmp(mode, "args") == 0) {
        std::cout << "argc=" << argc << '\n';
        for (int i = 1; i <= argc; ++i)
            std::cout << "argv[" << i << "]=" << (argv[i] ? argv[i] : "(null)") << '\n';
        return 0;
    }
    if (std::strcmp(mode, "throw") == 0)
        throw std::runtime_error("no config file");

    QUORT_CHECK(argc == 2);
    return std::strcmp(mode, "fail") == 0 ? 1 : 0;
}
