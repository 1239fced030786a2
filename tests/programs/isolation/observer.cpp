// An observer of the program's own, registered before the run, sees under
// isolation what it sees in the program's process: every event, in order,
// each assertion result among them. Given "thread", the program starts a
// thread before the run, which a run that forks refuses.
#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace quort::unit_test;

namespace {

class printing_observer : public test_observer {
public:
    void test_start(counter_type amount) override { std::cout << "observer: start of " << amount << " cases\n"; }
    void test_finish() override { std::cout << "observer: finish\n"; }
    void test_aborted() override { std::cout << "observer: run aborted\n"; }
    void test_unit_start(test_unit const& tu) override
    {
        std::cout << "observer: start of " << tu.name << "\n";
        m_passed = m_failed = 0;
    }
    void test_unit_finish(test_unit const& tu, unsigned long) override
    {
        std::cout << "observer: finish of " << tu.name << " after " << m_passed << " passed and " << m_failed
                  << " failed\n";
    }
    void test_unit_skipped(test_unit const& tu) override { std::cout << "observer: " << tu.name << " skipped\n"; }
    void test_unit_aborted(test_unit const& tu) override { std::cout << "observer: " << tu.name << " aborted\n"; }
    void assertion_result(bool passed) override { ++(passed ? m_passed : m_failed); }
    void exception_caught(quort::execution_exception const& ex) override
    {
        std::cout << "observer: exception " << static_cast<int>(ex.code()) << ", " << ex.what() << "\n";
    }

private:
    int m_passed = 0;
    int m_failed = 0;
};

printing_observer s_observer;
int volatile s_one = 1;

void passes()
{
    for (int i = 0; i < 3; ++i)
        QUORT_CHECK(s_one == 1);
}

void fails()
{
    QUORT_CHECK(s_one == 1);
    QUORT_CHECK_EQUAL(s_one, 2);
}

void throws() { throw std::logic_error("no such row"); }

// A process forked from the case's checks too; its checks are its own.
void forks_a_checking_process()
{
    // What the streams hold would be written by both processes.
    std::cout.flush();
    std::fflush(nullptr);
    pid_t const pid = fork();
    if (pid == 0) {
        for (int i = 0; i < 5; ++i)
            QUORT_CHECK(s_one == 1);
        _exit(0);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    QUORT_CHECK(status == 0);
}

void ends_its_process()
{
    QUORT_CHECK(s_one == 1);
    _exit(3);
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "thread") == 0)
        std::thread([] { pause(); }).detach();
    framework::register_observer(s_observer);
    test_suite* master = new test_suite("Observed");
    test_case* const failing = new test_case("fails", &fails);
    test_case* const dependent = new test_case("after_fails", &passes);
    dependent->depends_on(failing);
    master->add(new test_case("passes", &passes));
    master->add(failing);
    master->add(dependent);
    master->add(new test_case("throws", &throws));
    master->add(new test_case("forks_a_checking_process", &forks_a_checking_process));
    master->add(new test_case("ends_its_process", &ends_its_process));
    master->add(new test_case("last", &passes));
    return master;
}
