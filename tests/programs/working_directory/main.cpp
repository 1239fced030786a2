// Tests that change the working directory: a global fixture enters
// "fixture_dir" when the run starts, and the case "moves/enters" goes on
// into "case_dir" below it. Where the results go was settled when the
// parameters were read. The master suite is named after the program:
// "working_directory".
#include <quort/test/unit_test.hpp>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// mkdir may find the directory there already; chdir says whether it is.
bool enter(char const* directory)
{
    mkdir(directory, 0777);
    return chdir(directory) == 0;
}

struct enters_fixture_dir {
    enters_fixture_dir() { QUORT_CHECK(enter("fixture_dir")); }
};

} // namespace

QUORT_GLOBAL_FIXTURE(enters_fixture_dir);

QUORT_AUTO_TEST_SUITE(moves)

QUORT_AUTO_TEST_CASE(enters) { QUORT_CHECK(enter("case_dir")); }

QUORT_AUTO_TEST_CASE(stays) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_SUITE_END()
