#include "junit/report.hpp"

#include "monitor/fatal_signal_hook.hpp"
#include "foundation/first_use.hpp"
#include "junit/detail/document.hpp"
#include "junit/detail/file.hpp"
#include "foundation/clock.hpp"
#include "junit/detail/entry_recorder.hpp"
#include "log/log_sinks.hpp"
#include "monitor/signal_handler.hpp"
#include "registration/preconditions.hpp"
#include "run/run_time_skip.hpp"
#include "selection/selection.hpp"
#include "tree/unit_paths.hpp"

#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

const_string error_code_name(execution_exception::error_code code)
{
    switch (code) {
        case execution_exception::ec_no_error: return "no_error";
        case execution_exception::ec_error: return "error";
        case execution_exception::ec_cpp_exception: return "cpp_exception";
        case execution_exception::ec_system_error: return "system_error";
        case execution_exception::ec_timeout: return "timeout";
        case execution_exception::ec_fatal_error: return "fatal_error";
        case execution_exception::ec_system_fatal_error: return "system_fatal_error";
    }
    return "error";
}

// Keeps the run as a JUnit document, case by case as the cases finish, and
// writes it when the outermost run ends, or from a fatal signal that ends
// the program first. The outcome of a case is the results collector's, so
// the file and the report agree.
class junit_report_t final : public test_observer, private junit_entry_target {
public:
    junit_report_t() : m_recorder(*this) {}
    junit_report_t(junit_report_t const&) = delete;
    junit_report_t& operator=(junit_report_t const&) = delete;

    void start(const_string path);
    bool lost() const { return m_lost; }

    void test_start(counter_type) override;
    void test_finish() override;
    void test_aborted() override {}
    void test_unit_start(test_unit const& tu) override;
    void test_unit_finish(test_unit const& tu, unsigned long) override;
    void test_unit_skipped(test_unit const& tu) override;
    void test_unit_aborted(test_unit const&) override {}
    void assertion_result(bool) override {}
    void exception_caught(execution_exception const& ex) override;

    bool case_running() const override { return !m_running.empty(); }
    void record_entry(unit_test_log_formatter::log_entry_types kind, std::string const& values,
                      std::string const& text) override;
    void record_exception(std::string const& text) override;

    // In the handler of a fatal signal that nothing else caught.
    void write_after_signal(int sig);

private:
    struct entered_suite {
        unit_id id;
        std::string timestamp;
    };
    struct running_case {
        std::size_t suite;
        std::size_t index;
    };

    junit_case& running() { return m_run.suites[m_running.back().suite].cases[m_running.back().index]; }
    unit_id suite_of(test_unit const& tu) const;
    std::size_t suite_for(unit_id suite_id);
    void add_skipped(test_unit const& tc, unit_id suite_id, std::string const& why);
    void add_skipped_subtree(unit_id suite_id, std::string const& why);
    std::string skip_reason(test_unit const& tu) const;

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
    junit_entry_recorder m_recorder;
};

first_use<junit_report_t> s_junit_state;
bool s_junit_started = false;

void write_report_after_signal(int sig) { s_junit_state.get().write_after_signal(sig); }

//____________________________________________________________________________
// Observer

void junit_report_t::start(const_string path)
{
    m_file.set_path(path);
    add_log_sink(m_recorder, m_recorder.stream(), ll_message);
}

void junit_report_t::test_start(counter_type)
{
    if (m_runs++ != 0)
        return;

    m_run = junit_run();
    m_suite_index.clear();
    m_entered.clear();
    m_running.clear();
    m_run.name = framework::master_test_suite().name;
    m_run.hostname = host_name();
    m_run_start_us = monotonic_us();
    // The run has not seeded the random order yet, so this walk does not
    // change the order in which the cases run.
    m_tree.index();
    detail::install_fatal_signal_hook(&write_report_after_signal);
}

void junit_report_t::test_finish()
{
    if (m_runs == 0 || --m_runs != 0)
        return;
    detail::remove_fatal_signal_hook();
    m_run.time_us = monotonic_us() - m_run_start_us;
    m_lost = !m_file.write(m_run, nullptr);
}

void junit_report_t::test_unit_start(test_unit const& tu)
{
    unit_id const suite = suite_of(tu);
    if (!m_tree.knows(tu.id))
        m_tree.learn(tu.id, suite);

    if (tu.type == suite_unit) {
        m_entered.push_back({tu.id, local_timestamp()});
        return;
    }

    std::size_t const index = suite_for(suite);
    junit_case started;
    started.name = tu.name;
    started.start_us = monotonic_us();
    m_run.suites[index].cases.push_back(std::move(started));
    m_running.push_back({index, m_run.suites[index].cases.size() - 1});
}

void junit_report_t::test_unit_finish(test_unit const& tu, unsigned long)
{
    if (tu.type == suite_unit) {
        if (!m_entered.empty() && m_entered.back().id == tu.id)
            m_entered.pop_back();
        return;
    }
    if (m_running.empty())
        return;

    junit_case& tc = running();
    m_running.pop_back();
    tc.time_us = monotonic_us() - tc.start_us;

    test_results const& r = results_collector.results(tu.id);
    if (r.passed()) {
        // Failures within the expected ones make no failure.
        tc.result = junit_case::passed;
        tc.message.clear();
        tc.body.clear();
    } else if (r.skipped) {
        std::string const* const why = run_time_skip(tu.id);
        tc.result = junit_case::skipped;
        tc.message = why ? *why : std::string();
        tc.body.clear();
    } else if (!tc.type.empty()) {
        tc.result = junit_case::error;
    } else {
        tc.result = junit_case::failed;
        // Failures counted without a log entry leave only their number.
        if (tc.message.empty() && r.assertions_failed != 0)
            tc.message = std::to_string(r.assertions_failed) +
                         (r.assertions_failed == 1 ? " assertion" : " assertions") + " failed";
        else if (tc.message.empty())
            tc.message = "aborted";
    }
}

void junit_report_t::test_unit_skipped(test_unit const& tu)
{
    std::string const why = skip_reason(tu);
    if (tu.type == suite_unit)
        add_skipped_subtree(tu.id, "suite \"" + m_tree.path(tu.id) + "\" is skipped: " + why);
    else
        add_skipped(tu, suite_of(tu), why);
}

void junit_report_t::exception_caught(execution_exception const& ex)
{
    if (m_running.empty())
        return;
    junit_case& tc = running();
    tc.message.assign(ex.what().begin(), ex.what().size());
    const_string const type = error_code_name(ex.code());
    tc.type.assign(type.begin(), type.size());
}

void junit_report_t::record_entry(unit_test_log_formatter::log_entry_types kind, std::string const& values,
                                  std::string const& text)
{
    if (m_running.empty())
        return;
    junit_case& tc = running();
    if (kind == unit_test_log_formatter::et_error || kind == unit_test_log_formatter::et_fatal_error) {
        if (tc.message.empty())
            tc.message = values;
        tc.body += text;
    } else {
        tc.output += text;
    }
}

void junit_report_t::record_exception(std::string const& text)
{
    if (!m_running.empty())
        running().body += text;
}

void junit_report_t::write_after_signal(int sig)
{
    detail::unix_signal_exception const failure = detail::signal_failure(sig);
    std::uint64_t const now = monotonic_us();
    junit_interruption const interruption = {failure.message, error_code_name(failure.code), now};
    m_run.time_us = now - m_run_start_us;
    m_file.write(m_run, &interruption);
}

// The suite the walk is in; for a unit it does not enter, the tree's.
unit_id junit_report_t::suite_of(test_unit const& tu) const
{
    return m_entered.empty() ? m_tree.parent(tu.id) : m_entered.back().id;
}

std::size_t junit_report_t::suite_for(unit_id suite_id)
{
    auto const found = m_suite_index.find(suite_id);
    if (found != m_suite_index.end())
        return found->second;

    junit_suite suite;
    suite.name = m_tree.path(suite_id);
    suite.classname = m_tree.dotted_path(suite_id);
    for (entered_suite const& entered : m_entered)
        if (entered.id == suite_id)
            suite.timestamp = entered.timestamp;
    if (suite.timestamp.empty())
        suite.timestamp = local_timestamp();

    m_run.suites.push_back(std::move(suite));
    m_suite_index.emplace(suite_id, m_run.suites.size() - 1);
    return m_run.suites.size() - 1;
}

void junit_report_t::add_skipped(test_unit const& tc, unit_id suite_id, std::string const& why)
{
    junit_case skipped;
    skipped.name = tc.name;
    skipped.result = junit_case::skipped;
    skipped.message = why;
    m_run.suites[suite_for(suite_id)].cases.push_back(std::move(skipped));
}

// Every case below the suite, each with the suite it sits in.
void junit_report_t::add_skipped_subtree(unit_id suite_id, std::string const& why)
{
    // A stack of its own, as trees may be deeper than the call stack allows.
    std::vector<unit_id> pending{suite_id};
    while (!pending.empty()) {
        unit_id const id = pending.back();
        pending.pop_back();
        std::vector<unit_id> suites;
        for (test_unit const* child : m_tree.children(id)) {
            if (child->type == case_unit)
                add_skipped(*child, id, why);
            else
                suites.push_back(child->id);
        }
        pending.insert(pending.end(), suites.rbegin(), suites.rend());
    }
}

// The run skips a unit that is disabled or whose dependencies did not all
// pass.
std::string junit_report_t::skip_reason(test_unit const& tu) const
{
    if (tu.disabled && !runs_though_disabled(tu))
        return "disabled";
    for (unit_id const id : tu.dependency_ids())
        if (!results_collector.results(id).passed())
            return "dependency \"" + m_tree.path(id) + "\" did not pass";
    if (std::string const* const why = precondition_failure(tu.id))
        return *why;
    return "not run";
}

} // namespace

void start_junit_report(const_string path)
{
    junit_report_t& report = s_junit_state.get();
    report.start(path);
    framework::register_observer(report);
    s_junit_started = true;
}

bool junit_report_lost() { return s_junit_started && s_junit_state.get().lost(); }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
