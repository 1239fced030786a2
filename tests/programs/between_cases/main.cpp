// A fault outside every test case: in an observer between two cases, or in
// a handler at exit after the run. The process ends by the signal, as it
// would without the library. argv[1] names the place (observer, exit),
// argv[2] the fault (segv, abort).
#include "../../support/deliberate_faults.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cstdlib>
#include <cstring>
#include <iostream>

using namespace quort::unit_test;

namespace {

char const* s_fault = "";

void raise_fault(char const* where)
{
    std::cout.flush();
    std::cerr << "fault " << where << '\n';
    if (std::strcmp(s_fault, "segv") == 0)
        quort_tests::write_through_null();
    std::abort();
}

// Faults as the first test case finishes.
class faulting_observer : public test_observer {
public:
    void test_start(counter_type) override {}
    void test_finish() override {}
    void test_aborted() override {}
    void test_unit_start(test_unit const&) override {}
    void test_unit_finish(test_unit const& tu, unsigned long) override
    {
        if (tu.type == case_unit)
            raise_fault("in an observer");
    }
    void test_unit_skipped(test_unit const&) override {}
    void test_unit_aborted(test_unit const&) override {}
    void assertion_result(bool) override {}
    void exception_caught(quort::execution_exception const&) override {}
};

faulting_observer s_observer;

void at_exit() { raise_fault("at exit"); }

void passes() { QUORT_CHECK(true); }

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    if (argc != 3)
        return nullptr;
    s_fault = argv[2];
    if (std::strcmp(argv[1], "observer") == 0)
        framework::register_observer(s_observer);
    else
        std::atexit(&at_exit);
    test_suite* master = new test_suite("Between cases");
    master->add(new test_case("first", &passes));
    master->add(new test_case("second", &passes));
    return master;
}
