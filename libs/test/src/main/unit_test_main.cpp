#include <quort/test/exit_codes.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/results_reporter.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "log/held_log_entries.hpp"
#include "config/absolute_path.hpp"
#include "config/help.hpp"
#include "config/parameter_notes.hpp"
#include "junit/report.hpp"
#include "run/repetition.hpp"
#include "selection/selection.hpp"
#include "config/setup_error.hpp"
#include "selection/listing.hpp"
#include "config/usage_error.hpp"

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Bazel's protocol: the file named by TEST_PREMATURE_EXIT_FILE exists from
// the program's start until main returns, so that a program that ends on the
// way, whatever its exit code, is taken for one that failed. Its path is
// taken from the directory the program starts in, whatever a test does to
// the working directory.
class premature_exit_file {
public:
    premature_exit_file()
        : m_path(quort::unit_test::ut_detail::absolute_path(
              quort::unit_test::const_string(std::getenv("TEST_PREMATURE_EXIT_FILE"))))
    {
        if (m_path.empty())
            return;
        int const fd = open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd >= 0)
            close(fd);
    }
    ~premature_exit_file()
    {
        if (!m_path.empty())
            unlink(m_path.c_str());
    }
    premature_exit_file(premature_exit_file const&) = delete;
    premature_exit_file& operator=(premature_exit_file const&) = delete;

private:
    std::string m_path;
};

} // namespace

int main(int argc, char* argv[])
{
    using namespace quort::unit_test;

    premature_exit_file const premature_exit;
    try {
        // Written whether a run starts or not, before any error is reported.
        ut_detail::held_log_entries_writer const held_log;
        framework::init(argc, argv);
        if (runtime_config::show_help()) {
            ut_detail::print_help(std::cout, argc > 0 && argv[0] ? argv[0] : "test_program");
            return quort::exit_success;
        }
        if (ut_detail::show_version()) {
            ut_detail::print_version(std::cout);
            return quort::exit_success;
        }
        ut_detail::name_junit_report(framework::master_test_suite().name);
        ut_detail::select_units_to_run();
        if (runtime_config::list_tests()) {
            if (ut_detail::list_tests_as_json())
                ut_detail::list_test_cases_as_json(std::cout);
            else
                ut_detail::list_test_cases(std::cout);
            return quort::exit_success;
        }
        ut_detail::run_repeatedly();
        results_reporter::make_report();
        if (ut_detail::ctest_skips())
            ut_detail::list_skipped_cases(std::cout);

        int const code = runtime_config::no_result_code()
                             ? quort::exit_success
                             : results_collector.results(framework::master_test_suite().id).result_code();
        // A run whose results were lost must not pass, whatever was asked.
        return code == quort::exit_success && ut_detail::junit_report_lost() ? quort::exit_execution_failure : code;
    } catch (ut_detail::usage_error const& ex) {
        std::cerr << "Quort.Test usage error: " << ex.what() << std::endl;
    } catch (ut_detail::setup_error const& ex) {
        std::cerr << "Quort.Test setup error: " << ex.what() << std::endl;
    } catch (std::logic_error const& ex) {
        std::cerr << "Quort.Test internal framework error: " << ex.what() << std::endl;
    } catch (...) {
        std::cerr << "Quort.Test internal framework error: unknown reason" << std::endl;
    }
    return quort::exit_execution_failure;
}
