// The same benchmarks on doctest; its tests are registered at run time.
#define DOCTEST_CONFIG_IMPLEMENT
#include "bench_config.hpp"

#include <doctest/doctest.h>

#include <deque>

namespace {

// Set by main before the context runs; 0 makes a body finish without a single check.
long s_checks = 0;

void pass_bool()
{
    for (long i = 0; i < s_checks; ++i) {
        bool const b = bench_one == 1;
        CHECK(b);
    }
}

void pass_equal()
{
    for (long i = 0; i < s_checks; ++i) {
        int const v = bench_one;
        // Takes the two operands as separate arguments, so no expression has to be split into its
        // sides.
        CHECK_EQ(v, 1);
    }
}

void pass_message()
{
    for (long i = 0; i < s_checks; ++i) {
        bool const b = bench_one == 1;
        CHECK_MESSAGE(b, "value " << i);
    }
}

void fail_equal()
{
    for (long i = 0; i < s_checks; ++i) {
        int const v = bench_one;
        // Compares 1 with 2, so each pass takes the failure path, and CHECK_EQ lets the loop go
        // on.
        CHECK_EQ(v, 2);
    }
}

void trivial()
{
    bool const b = bench_one == 1;
    CHECK(b);
}

// doctest keeps the name pointers; a deque never moves its strings.
std::deque<std::string> s_names;

void register_body(std::string const& name, void (*body)())
{
    // The name is stored first because the argument may be a temporary that dies when the caller's
    // statement ends; the pointer handed over below must come from the stored copy.
    s_names.push_back(name);
    // Multiplying a TestCase by a C string sets its name. All cases share this one file and line,
    // so only the name tells case_0 from case_1.
    doctest::detail::regTest(
        doctest::detail::TestCase(body, __FILE__, __LINE__, doctest_detail_test_suite_ns::getCurrentTestSuite()) *
        s_names.back().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    bench_config const config = read_bench_config();
    if (config.mode == "cases") {
        for (long i = 0; i < config.n; ++i)
            register_body(bench_case_name(i), &trivial);
    } else {
        s_checks = config.n;
        // Unlisted modes fall through to pass_bool.
        void (*body)() = config.mode == "pass_equal"     ? &pass_equal
                         : config.mode == "pass_message" ? &pass_message
                         : config.mode == "fail_equal"   ? &fail_equal
                                                         : &pass_bool;
        register_body("checks", body);
    }
    doctest::Context context(argc, argv);
    // Registration has to be finished by this point, as run goes through the tests known to
    // doctest.
    return context.run();
}
