// The same benchmarks on Catch2; its tests are registered at run time.
#define CATCH_CONFIG_RUNNER
#include "bench_config.hpp"

#include <catch2/catch.hpp>

namespace {

// The bodies take no arguments, so the loop count reaches them through this; main sets it before
// the session runs.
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
        CHECK(v == 1);
    }
}

void pass_message()
{
    for (long i = 0; i < s_checks; ++i) {
        bool const b = bench_one == 1;
        // The message lasts for one pass of the loop, so each check has its own value of i.
        INFO("value " << i);
        CHECK(b);
    }
}

void fail_equal()
{
    for (long i = 0; i < s_checks; ++i) {
        int const v = bench_one;
        // The value read is 1, so every check fails; CHECK carries on afterwards and all s_checks
        // failures are handled.
        CHECK(v == 2);
    }
}

void trivial()
{
    bool const b = bench_one == 1;
    CHECK(b);
}

void register_body(std::string const& name, void (*body)())
{
    // Constructing the AutoReg is what registers the test; the temporary itself is dropped at
    // once.
    Catch::AutoReg(Catch::makeTestInvoker(body), CATCH_INTERNAL_LINEINFO, Catch::StringRef(),
                   Catch::NameAndTags(Catch::StringRef(name), Catch::StringRef()));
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
        // A mode without a body here, such as busy or nested, runs pass_bool.
        void (*body)() = config.mode == "pass_equal"     ? &pass_equal
                         : config.mode == "pass_message" ? &pass_message
                         : config.mode == "fail_equal"   ? &fail_equal
                                                         : &pass_bool;
        register_body("checks", body);
    }
    // Runs what is registered by now, so this must come last.
    return Catch::Session().run(argc, argv);
}
