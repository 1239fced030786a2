// The benchmark program of this library: linked with the unit test
// framework, it builds its tree from BENCH_MODE and BENCH_N.
#include "bench_config.hpp"

#include <quort/test/context.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <ctime>
#include <stdexcept>

using namespace quort::unit_test;

namespace {

// Set while the tree is built, before any body reads it; modes that build cases or nested suites
// leave it at 0.
long s_checks = 0;

void pass_bool()
{
    for (long i = 0; i < s_checks; ++i) {
        bool const b = bench_one == 1;
        QUORT_CHECK(b);
    }
}

void pass_equal()
{
    for (long i = 0; i < s_checks; ++i) {
        int const v = bench_one;
        QUORT_CHECK_EQUAL(v, 1);
    }
}

// The relational checks cost what _EQUAL costs.
void pass_less()
{
    for (long i = 0; i < s_checks; ++i) {
        int const v = bench_one;
        QUORT_CHECK_LT(v, 2);
    }
}

void pass_not_equal()
{
    for (long i = 0; i < s_checks; ++i) {
        int const v = bench_one;
        QUORT_CHECK_NE(v, 2);
    }
}

void pass_message()
{
    for (long i = 0; i < s_checks; ++i) {
        bool const b = bench_one == 1;
        QUORT_CHECK_MESSAGE(b, "value " << i);
    }
}

// The check of pass_bool inside three contexts, which it never composes.
void pass_context()
{
    // The contexts are opened once, outside the loop, so their own cost is spread over all the
    // checks and the loop shows what a check costs while they are open.
    QUORT_INFO("outer " << s_checks);
    QUORT_INFO("middle");
    QUORT_CONTEXT("inner")
    {
        for (long i = 0; i < s_checks; ++i) {
            bool const b = bench_one == 1;
            QUORT_CHECK(b);
        }
    }
}

void fail_equal()
{
    for (long i = 0; i < s_checks; ++i) {
        int const v = bench_one;
        // Always 1 against 2, so the cost measured is that of a failing check.
        QUORT_CHECK_EQUAL(v, 2);
    }
}

void trivial()
{
    bool const b = bench_one == 1;
    QUORT_CHECK(b);
}

// 50 ms of the processor's time spent computing, then one check.
void busy()
{
    // A twentieth of a second: with CLOCKS_PER_SEC at 1000000 this is 50000 ticks. Time spent
    // waiting for the processor does not count towards it.
    std::clock_t const until = std::clock() + CLOCKS_PER_SEC / 20;
    unsigned long sum = 0;
    // The clock is read once per 1000 additions, so that the computing is not mostly clock calls.
    // Each batch adds 0 + 1 + ... + 999 = 499500.
    while (std::clock() < until)
        for (int i = 0; i < 1000; ++i)
            sum += static_cast<unsigned long>(bench_one) * static_cast<unsigned long>(i);
    // Using sum here also keeps its computation from being dropped as unused.
    QUORT_CHECK(sum != 0);
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    bench_config const config = read_bench_config();
    test_suite* master = new test_suite("bench");
    if (config.mode == "cases" || config.mode == "busy" || config.mode == "fork_loop") {
        for (long i = 0; i < config.n; ++i)
            master->add(new test_case(bench_case_name(i), config.mode == "busy" ? &busy : &trivial));
        // The loop an isolated run of these cases stands on, from a process
        // of the same size, before the cases run in it.
        if (config.mode == "fork_loop" && !fork_loop(config.n))
            throw std::runtime_error("fork_loop failed");
    } else if (config.mode == "nested") {
        test_suite* parent = master;
        for (long i = 0; i < config.n; ++i) {
            test_suite* child = new test_suite("suite");
            parent->add(child);
            parent = child;
        }
        parent->add(new test_case("trivial", &trivial));
    } else {
        s_checks = config.n;
        void (*body)() = config.mode == "pass_equal"       ? &pass_equal
                         : config.mode == "pass_less"      ? &pass_less
                         : config.mode == "pass_not_equal" ? &pass_not_equal
                         : config.mode == "pass_message"   ? &pass_message
                         : config.mode == "pass_context"   ? &pass_context
                         : config.mode == "fail_equal"     ? &fail_equal
                                                           : &pass_bool;
        master->add(new test_case("checks", body));
    }
    return master;
}
