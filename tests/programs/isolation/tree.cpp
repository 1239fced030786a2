// A well-behaved tree with every kind of event a test case sends: its log,
// its report and its JUnit file are the same whether the cases run in the
// program's process, each in a process of its own or several at once. The
// first case takes the longest, so that with several at once those after
// it end first; a dependency takes a while too.
#include <quort/test/unit_test.hpp>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace ut = quort::unit_test;

namespace {

bool volatile s_false = false;
int volatile s_one = 1;

void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct session {
    session() { std::cout << "session opened\n"; }
    ~session() { std::cout << "session closed\n"; }
};

struct table {
    table() { std::cout << "table built\n"; }
    ~table() { std::cout << "table destroyed\n"; }
    int rows = 3;
};

} // namespace

QUORT_GLOBAL_FIXTURE(session);

QUORT_AUTO_TEST_CASE(takes_a_while)
{
    wait_ms(300);
    QUORT_CHECK_EQUAL(s_one, 1);
}

QUORT_AUTO_TEST_SUITE(checks)

QUORT_AUTO_TEST_CASE(passes)
{
    for (int i = 0; i < 1000; ++i)
        QUORT_CHECK(s_one == 1);
    QUORT_CHECK_MESSAGE(s_one == 1, "one is " << s_one);
}

QUORT_AUTO_TEST_CASE(fails)
{
    QUORT_CHECK_EQUAL(s_one, 2);
    QUORT_CHECK(s_one == 1);
    QUORT_CHECK_CLOSE(1.0, 1.5, 1.0);
    QUORT_WARN(s_false);
}

QUORT_AUTO_TEST_CASE(fails_critically)
{
    QUORT_REQUIRE(s_false);
    QUORT_CHECK(s_one == 1);
}

QUORT_AUTO_TEST_CASE(throws_after_a_checkpoint)
{
    QUORT_MESSAGE("about to throw");
    QUORT_CHECKPOINT("before the throw");
    throw std::runtime_error("thrown");
}

QUORT_AUTO_TEST_CASE(fails_as_expected, ut::expected_failures(1)) { QUORT_CHECK(s_false); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(output)

QUORT_FIXTURE_TEST_CASE(writes_around_its_checks, table)
{
    std::cout << "written to std::cout" << std::endl;
    QUORT_CHECK_EQUAL(rows, 4);
    std::printf("written with printf\n");
    std::cerr << "written to std::cerr\n";
    std::fprintf(stderr, "written to stderr\n");
}

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(dependencies)

QUORT_AUTO_TEST_CASE(base)
{
    wait_ms(100);
    QUORT_CHECK(s_one == 1);
}

QUORT_AUTO_TEST_CASE(broken) { QUORT_CHECK(s_false); }

QUORT_AUTO_TEST_CASE(on_base, ut::depends_on("dependencies/base")) { QUORT_CHECK(s_one == 1); }

QUORT_AUTO_TEST_CASE(on_broken, ut::depends_on("dependencies/broken")) { QUORT_CHECK(s_one == 1); }

QUORT_AUTO_TEST_CASE(switched_off, ut::disabled()) { QUORT_CHECK(s_false); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(after_broken, ut::depends_on("dependencies/broken"))

QUORT_AUTO_TEST_CASE(never_runs) { QUORT_CHECK(s_false); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_CASE(last) { QUORT_CHECK(s_one == 1); }
