// An observer of the program's own receives every assertion result: from
// the moment it is registered, in the middle of a test case, of every kind
// of check, passed or failed, and from other threads.
#include <quort/test/framework.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <iostream>
#include <thread>
#include <vector>

using namespace quort::unit_test;

namespace {

// Prints, as each test case finishes, the assertion results it received
// for the case.
class counting_observer : public test_observer {
public:
    void test_start(counter_type) override {}
    void test_finish() override {}
    void test_aborted() override {}
    void test_unit_start(test_unit const&) override { m_passed = m_failed = 0; }
    void test_unit_finish(test_unit const& tu, unsigned long) override
    {
        if (tu.type == case_unit)
            std::cout << "observer: \"" << tu.name << "\": " << m_passed << " passed, " << m_failed << " failed\n";
    }
    void test_unit_skipped(test_unit const&) override {}
    void test_unit_aborted(test_unit const&) override {}
    void assertion_result(bool passed) override { ++(passed ? m_passed : m_failed); }
    void exception_caught(quort::execution_exception const&) override {}

private:
    int m_passed = 0;
    int m_failed = 0;
};

counting_observer s_observer;

int volatile s_one = 1;

// Ten passed checks, one of each kind but the throwing ones.
void ten_passes()
{
    int const one = s_one;
    QUORT_CHECK(one == 1);
    QUORT_WARN(one == 1);
    QUORT_REQUIRE(one == 1);
    QUORT_CHECK_MESSAGE(one == 1, "one");
    QUORT_CHECK_EQUAL(one, 1);
    QUORT_CHECK_CLOSE(1.0 * one, 1.0, 0.1);
    QUORT_CHECK_SMALL(0.0 * one, 0.1);
    QUORT_CHECK_PREDICATE([](int v) { return v == 1; }, (one));
    QUORT_CHECK_BITWISE_EQUAL(one, 1);
    QUORT_CHECK_NO_THROW((void)one);
}

void failing_check()
{
    int const one = s_one;
    QUORT_CHECK_EQUAL(one, 2);
}

// Registers the observer after five of its ten checks.
void registered_midway()
{
    int const one = s_one;
    for (int i = 0; i < 5; ++i)
        QUORT_CHECK(one == 1);
    framework::register_observer(s_observer);
    for (int i = 0; i < 5; ++i)
        QUORT_CHECK(one == 1);
}

void many_checks()
{
    for (int i = 0; i < 100; ++i)
        ten_passes();
    for (int i = 0; i < 3; ++i)
        failing_check();
}

void from_threads()
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 25; ++i)
                ten_passes();
            failing_check();
        });
    for (std::thread& t : threads)
        t.join();
}

} // namespace

test_suite* init_unit_test_suite(int, char*[])
{
    test_suite* master = new test_suite("Own observer");
    master->add(new test_case("registered_midway", &registered_midway));
    master->add(new test_case("many_checks", &many_checks));
    master->add(new test_case("from_threads", &from_threads));
    return master;
}
