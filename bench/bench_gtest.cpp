// The same benchmarks on GoogleTest; its tests are registered at run time.
#include "bench_config.hpp"

#include <gtest/gtest.h>

namespace {

// Shared by the looping bodies, which run only inside RUN_ALL_TESTS, after main has set it.
long s_checks = 0;

void pass_bool()
{
    for (long i = 0; i < s_checks; ++i) {
        bool const b = bench_one == 1;
        EXPECT_TRUE(b);
    }
}

void pass_equal()
{
    for (long i = 0; i < s_checks; ++i) {
        int const v = bench_one;
        EXPECT_EQ(v, 1);
    }
}

void pass_message()
{
    for (long i = 0; i < s_checks; ++i) {
        bool const b = bench_one == 1;
        // The streamed part is evaluated only when the expectation fails, so a passing check never
        // formats i.
        EXPECT_TRUE(b) << "value " << i;
    }
}

void fail_equal()
{
    for (long i = 0; i < s_checks; ++i) {
        int const v = bench_one;
        // Fails on every pass with 1 against 2; an EXPECT failure does not leave the function.
        EXPECT_EQ(v, 2);
    }
}

void trivial()
{
    bool const b = bench_one == 1;
    EXPECT_TRUE(b);
}

// Wraps a plain function as a GoogleTest test object, so that one class serves every body.
class body_test : public testing::Test {
public:
    explicit body_test(void (*body)()) : m_body(body) {}
    void TestBody() override { m_body(); }

private:
    void (*m_body)();
};

void register_body(char const* suite, std::string const& name, void (*body)())
{
    // The lambda runs later, when the test is about to start, so it captures the pointer by value.
    // Its declared return type makes testing::Test the fixture class of the suite, and GoogleTest
    // deletes the object it returns.
    testing::RegisterTest(suite, name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [body]() -> testing::Test* { return new body_test(body); });
}

} // namespace

int main(int argc, char** argv)
{
    bench_config const config = read_bench_config();
    if (config.mode == "cases") {
        for (long i = 0; i < config.n; ++i)
            register_body("bench", bench_case_name(i), &trivial);
    } else {
        s_checks = config.n;
        void (*body)() = config.mode == "pass_equal"     ? &pass_equal
                         : config.mode == "pass_message" ? &pass_message
                         : config.mode == "fail_equal"   ? &fail_equal
                                                         : &pass_bool;
        register_body("bench", "checks", body);
    }
    // Takes the arguments by address because it removes the flags it recognises; it must come
    // before RUN_ALL_TESTS.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
