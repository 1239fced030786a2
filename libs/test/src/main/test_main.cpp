/*
 * Runs a program's test_main as a unit test: init_unit_test_suite() builds a suite with a single
 * case, whose body calls test_main with the program's arguments and checks the returned value. A
 * constant at namespace scope settles, during static initialization, who handles the short help
 * options.
 */
#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_exec_monitor.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include "config/parameter_notes.hpp"
#include "running/library_check_file.hpp"

namespace {

// The program's test_main reads its own arguments, -h and -? among them:
// said before main reads the parameters.
struct short_help_of_test_main {
    short_help_of_test_main() { quort::unit_test::ut_detail::leave_short_help_to_test_main(); }
} const short_help_left;

// The body of the one test case: calls the program's test_main and checks
// what it returned.
struct test_main_caller {
    test_main_caller(int argc, char** argv) : m_argc(argc), m_argv(argv) {}

    void operator()() const
    {
        // Kept in a variable, as test_main must run once while its result is compared twice.
        int const test_main_result = test_main(m_argc, m_argv);

        quort::wrap_stringstream description;
        // The text shown for the check is a hand-written copy of the condition below; change both
        // together.
        description << "test_main_result == 0 || test_main_result == quort::exit_success";
        using quort::unit_test::ut_detail::library_check_file;
        using quort::unit_test::ut_detail::library_component;
        namespace tt_detail = quort::test_tools::tt_detail;
        tt_detail::check_impl(
            quort::test_tools::predicate_result(test_main_result == 0 || test_main_result == quort::exit_success),
            description, library_check_file(library_component::test_main), __LINE__, tt_detail::tl_check,
            tt_detail::ct_pred, 0);
    }

    int m_argc;
    // Only the pointer is copied, so the argument array must outlive the test case.
    char** m_argv;
};

} // namespace

quort::unit_test::test_suite* init_unit_test_suite(int argc, char* argv[])
{
    using namespace quort::unit_test;

    test_suite* test = new test_suite("Test Program");
    callback0<ut_detail::unused> body(test_main_caller(argc, argv));
    test->add(new test_case(ut_detail::normalize_test_case_name("test_main_caller( argc, argv )"), body), 0, 0);
    // The suite is allocated here and not freed here; the caller receives the only pointer kept to
    // it.
    return test;
}
