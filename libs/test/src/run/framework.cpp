#include <quort/test/framework.hpp>

#include <quort/test/execution_monitor.hpp>
#include <quort/test/progress_monitor.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/results_reporter.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "running/check_context.hpp"
#include "registration/auto_registry.hpp"
#include "registration/dependency_cycles.hpp"
#include "text/color_output.hpp"
#include "log/fatal_entry.hpp"
#include "log/held_log_entries.hpp"
#include "monitor/signal_end.hpp"
#include "report/signal_safe_report.hpp"
#include "junit/report.hpp"
#include "run/fail_fast.hpp"
#include "tree/registry.hpp"
#include "config/setup_error.hpp"
#include "config/option_warnings.hpp"
#include "config/parameter_notes.hpp"

#include <iostream>
#include <stdexcept>

namespace quort {
namespace unit_test {

namespace {

// A fatal signal's end of the run writes the log's entry and the report
// from the start, whether or not the framework was initialised: the
// monitor, below both, is told how at static initialisation.
[[maybe_unused]] bool const s_run_end_writers_set = [] {
    detail::set_run_end_writers({&ut_detail::write_fatal_entry_after_signal, &ut_detail::write_report_after_signal});
    return true;
}();

} // namespace

namespace framework {

void init(int argc, char* argv[])
{
    runtime_config::init(&argc, argv);
    ut_detail::check_parameters(argc, argv, std::cerr);
    // A program asked for its help or version builds no tree: its own
    // initialisation may fail or take time, and nothing is to run.
    if (runtime_config::show_help() || ut_detail::show_version())
        return;
    ut_detail::init_color_output(runtime_config::color_output());

    unit_test_log.set_threshold_level(runtime_config::log_level());
    unit_test_log.set_format(runtime_config::log_format());
    results_reporter::set_level(runtime_config::report_level());
    results_reporter::set_format(runtime_config::report_format());

    register_observer(results_collector);
    register_observer(unit_test_log);
    if (runtime_config::show_progress()) {
        // The bar would break a TAP stream on standard output.
        if (runtime_config::log_format() == of_tap)
            progress_monitor.set_stream(std::cerr);
        register_observer(progress_monitor);
    }
    if (!runtime_config::junit_file().is_empty())
        ut_detail::start_junit_report(runtime_config::junit_file(), ut_detail::default_master_suite_name(argc, argv));
    if (runtime_config::fail_fast())
        ut_detail::watch_for_failed_cases();

    if (runtime_config::detect_memory_leak() > 0)
        detect_memory_leak(runtime_config::detect_memory_leak());

    // The run has not started the log yet: what the program's own
    // initialisation logs waits for it.
    ut_detail::hold_log_entries();
    test_suite* master = nullptr;
    try {
        master = init_unit_test_suite(argc, argv);
    } catch (execution_aborted const&) {
        // The failed check is logged and counted; there is no tree to run.
        throw ut_detail::setup_error("init_unit_test_suite was stopped by a failed critical check");
    }
    // Kept word for word from earlier versions, grammar and all.
    if (!master)
        throw std::logic_error("Fail to initialize test suite");

    ut_detail::set_master_suite_id(master->id);
    ut_detail::name_checks_after_master_suite(*master);
    ut_detail::join_registered_units(*master);
    ut_detail::check_dependency_cycles(*master);
}

} // namespace framework
} // namespace unit_test
} // namespace quort
