// A fault raised right in test_main: argv[1] names it.
#include "faults.hpp"

int test_main(int argc, char* argv[])
{
    if (argc < 2)
        return 1;
    raise_fault(argv[1]);
    return 0;
}
