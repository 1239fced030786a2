// A program linked with the unit test framework that registers no test case
// and builds no tree of its own.
#include <quort/test/unit_test.hpp>
