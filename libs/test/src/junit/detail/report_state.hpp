#ifndef QUORT_TEST_SRC_JUNIT_DETAIL_REPORT_STATE_HPP
#define QUORT_TEST_SRC_JUNIT_DETAIL_REPORT_STATE_HPP

#include <quort/test/execution_monitor.hpp>
#include <quort/test/test_observer.hpp>

#include "junit/detail/document.hpp"
#include "junit/detail/entry_recorder.hpp"
#include "junit/detail/file.hpp"
#include "monitor/fatal_signal_hook.hpp"
#include "registration/global_fixtures.hpp"
#include "running/case_finish.hpp"
#include "tree/unit_paths.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Keeps the run as a JUnit document, case by case as the cases finish, and
// writes it when the outermost run ends, or from a fatal signal that ends
// the program first. The outcome of a case is the results collector's, so
// the file and the report agree.
class junit_report_t final : public test_observer,
                             public case_finish_listener,
                             public fixture_step_listener,
                             private junit_entry_target {
public:
    junit_report_t() : m_recorder(*this) {}
    junit_report_t(junit_report_t const&) = delete;
    junit_report_t& operator=(junit_report_t const&) = delete;

    void start(const_string path, const_string name_so_far);
    void name(const_string master_suite_name) { m_file.rename_provisional(master_suite_name); }
    bool lost() const { return m_lost; }
    // While a global fixture is built or destroyed, its checks are recorded
    // as those of a case of the master suite named after the fixture's type.
    // The file holds that case when the fixture failed: with an error when
    // failure ended the step, with text in its body, or with a failure when
    // its checks failed.
    void fixture_started(const_string type_name) override;
    void fixture_ended(execution_exception const* failure, std::string const& text) override;

    void test_start(counter_type) override;
    void test_finish() override;
    void test_aborted() override {}
    void test_unit_start(test_unit const& tu) override;
    void test_unit_finish(test_unit const& tu, unsigned long) override;
    void test_unit_skipped(test_unit const& tu) override;
    void test_unit_aborted(test_unit const&) override {}
    void assertion_result(bool) override {}
    void exception_caught(execution_exception const& ex) override;
    void case_finished(case_finish const& finish) override;

    bool case_running() const override { return !m_running.empty(); }
    void record_entry(unit_test_log_formatter::log_entry_types kind, std::string const& values,
                      std::string const& text) override;
    void record_exception(std::string const& text) override;

    // In the handler of a signal that ends the run.
    void write_after_signal(detail::run_end const& end);

private:
    // The case now running is written with this error type rather than that
    // of its exception's code: for ends of a case that no code names.
    void set_error_type(const_string type);

    struct entered_suite {
        unit_id id;
        std::string timestamp;
    };
    struct running_case {
        std::size_t suite;
        std::size_t index;
        // Taken from the case's finish, where it ran.
        bool timed = false;
        std::optional<std::string> skip_message;
    };

    junit_case& running() { return m_run.suites[m_running.back().suite].cases[m_running.back().index]; }
    void open_case(std::size_t suite, std::string const& name);
    unit_id suite_of(test_unit const& tu) const;
    std::size_t suite_for(unit_id suite_id);
    void add_skipped(test_unit const& tc, unit_id suite_id, std::string const& why);
    void add_skipped_subtree(unit_id suite_id, std::string const& why);

    junit_file m_file;
    bool m_lost = false;
    // Runs started from inside a test case blend into the outermost one.
    unsigned m_runs = 0;
    std::uint64_t m_run_start_us = 0;
    junit_run m_run;
    unit_paths m_tree;
    std::unordered_map<unit_id, std::size_t> m_suite_index;
    std::vector<entered_suite> m_entered;
    // A case may run other cases; the innermost is last.
    std::vector<running_case> m_running;
    // The running case is a global fixture's.
    bool m_fixture_running = false;
    junit_entry_recorder m_recorder;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
