/*
 * Turns the events of a test run into the JUnit document kept in m_run and has it written to its
 * path. Observer calls open and close cases, the log recorder files text with the innermost
 * running case, and finish listeners add measured times, skip reasons and error types before the
 * case's outcome is settled from the results collector. Suites enter the document only when a
 * first case needs them. The outermost test_finish writes the result; a fatal signal during the
 * run writes it instead through write_after_signal, from the same state.
 */
#include "junit/report.hpp"

#include "monitor/fatal_signal_hook.hpp"
#include "config/usage_error.hpp"
#include "foundation/first_use.hpp"
#include "junit/detail/document.hpp"
#include "junit/detail/file.hpp"
#include "foundation/clock.hpp"
#include "junit/detail/report_state.hpp"
#include "junit/detail/error_kinds.hpp"
#include "log/log_sinks.hpp"
#include "registration/global_fixtures.hpp"
#include "running/case_finish.hpp"
#include "selection/skip_reason.hpp"
#include "tree/unit_paths.hpp"

#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

first_use<junit_report_t> s_junit_state;
// Set as the last step of start_junit_report, so it stays false when the start throws.
bool s_junit_started = false;

void write_report_after_signal(detail::run_end const& end) { s_junit_state.get().write_after_signal(end); }

} // namespace

//____________________________________________________________________________
// Observer

void junit_report_t::start(const_string path, const_string name_so_far)
{
    m_file.set_path(path);
    // A listing writes no results, so the path stays as it is.
    if (!runtime_config::list_tests()) {
        // Checked before the provisional document is written, which would otherwise already have
        // gone into the file that the standard stream uses. The path has to be set first, as the
        // check compares against it.
        if (char const* const stream = m_file.shared_standard_stream())
            throw usage_error("the JUnit file \"" + m_file.path() + "\" is the program's " + stream);
        m_file.write_provisional(name_so_far);
    }
    add_log_sink(m_recorder, m_recorder.stream(), ll_message);
}

void junit_report_t::test_start(counter_type)
{
    // Counts nested runs: the outermost start sees 0 and goes on, a run started inside a case sees
    // 1 or more and leaves the document alone. test_finish counts down in step, so just the
    // outermost finish writes.
    if (m_runs++ != 0)
        return;

    m_run = junit_run();
    // The index holds positions in m_run.suites, so it has to be emptied together with the
    // document; a stale entry would point past the end of the new list.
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
    // The test for zero comes first, as decrementing the unsigned count from 0 would wrap.
    if (m_runs == 0 || --m_runs != 0)
        return;
    // Removed before the final write, so that the hook no longer starts a second write of the same
    // document while this one is under way.
    detail::remove_fatal_signal_hook();
    m_run.time_us = monotonic_us() - m_run_start_us;
    m_lost = !m_file.write(m_run, nullptr);
}

void junit_report_t::test_unit_start(test_unit const& tu)
{
    // Taken before the unit itself is pushed onto m_entered, or a suite would become its own
    // parent.
    unit_id const suite = suite_of(tu);
    if (!m_tree.knows(tu.id))
        m_tree.learn(tu.id, suite);

    if (tu.type == suite_unit) {
        m_entered.push_back({tu.id, local_timestamp()});
        return;
    }

    open_case(suite_for(suite), tu.name);
}

void junit_report_t::open_case(std::size_t suite, std::string const& name)
{
    junit_case started;
    started.name = name;
    started.start_us = monotonic_us();
    m_run.suites[suite].cases.push_back(std::move(started));
    // Positions are kept rather than pointers, as a case that runs others makes these vectors grow
    // and move their elements.
    m_running.push_back({suite, m_run.suites[suite].cases.size() - 1, false, std::nullopt});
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

    // running() goes through the back of m_running, so the reference is taken before the pop; it
    // stays good afterwards because the case itself lives in m_run.
    junit_case& tc = running();
    running_case const finished = std::move(m_running.back());
    m_running.pop_back();
    // A case whose run ended before its finish was measured lasted until
    // now.
    if (!finished.timed)
        tc.time_us = monotonic_us() - tc.start_us;

    test_results const& r = results_collector.results(tu.id);
    if (r.passed()) {
        // Failures within the expected ones make no failure.
        tc.result = junit_case::passed;
        tc.message.clear();
        tc.body.clear();
    } else if (r.skipped) {
        tc.result = junit_case::skipped;
        tc.message = finished.skip_message.value_or(std::string());
        tc.body.clear();
    } else if (!tc.type.empty()) {
        tc.result = junit_case::error;
    } else {
        // With no type set, no exception or named end was recorded. An empty message becomes "1
        // assertion failed" for one failure, "3 assertions failed" for three, and "aborted" for
        // none.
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
    std::string const why = skip_reason(tu, m_tree);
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
    // Overwrites the message of an earlier failed check; that check's text is still in the body.
    tc.message.assign(ex.what().begin(), ex.what().size());
    const_string const type = error_code_name(ex.code());
    tc.type.assign(type.begin(), type.size());
}

void junit_report_t::case_finished(case_finish const& finish)
{
    if (m_running.empty())
        return;
    // The values go to the innermost case, so this has to come before its test_unit_finish, which
    // pops the entry and reads them.
    running_case& rc = m_running.back();
    if (finish.wall_us) {
        rc.timed = true;
        running().time_us = *finish.wall_us;
    }
    if (finish.skip_message)
        rc.skip_message = *finish.skip_message;
    if (!finish.error_type.is_empty())
        set_error_type(finish.error_type);
}

void junit_report_t::set_error_type(const_string type)
{
    if (!m_running.empty())
        running().type.assign(type.begin(), type.size());
}

void junit_report_t::fixture_started(const_string type_name)
{
    // Outside a run there is no document to add to, and the next test_start would discard the
    // case.
    if (m_runs == 0)
        return;
    open_case(suite_for(framework::master_test_suite().id), std::string(type_name.begin(), type_name.size()));
    m_fixture_running = true;
}

void junit_report_t::fixture_ended(execution_exception const* failure, std::string const& text)
{
    // Clears the flag and tests its old value in one step, so the end of a fixture whose start was
    // ignored closes nobody else's case.
    if (!std::exchange(m_fixture_running, false))
        return;
    junit_case& tc = running();
    if (failure) {
        exception_caught(*failure);
        tc.result = junit_case::error;
        tc.body += text + '\n';
    } else if (!tc.body.empty()) {
        tc.result = junit_case::failed;
    }
    tc.time_us = monotonic_us() - tc.start_us;
    // Saved before the pop, as the entry that holds it goes away.
    std::size_t const suite = m_running.back().suite;
    m_running.pop_back();
    // A fixture that did not fail is no case of the file.
    if (tc.result == junit_case::running)
        m_run.suites[suite].cases.pop_back();
}

void junit_report_t::record_entry(unit_test_log_formatter::log_entry_types kind, std::string const& values,
                                  std::string const& text)
{
    if (m_running.empty())
        return;
    junit_case& tc = running();
    if (kind == unit_test_log_formatter::et_error || kind == unit_test_log_formatter::et_fatal_error) {
        // The first failure alone gives the message: after failures "a" and "b" the message is "a"
        // and the body holds both.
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

void junit_report_t::write_after_signal(detail::run_end const& end)
{
    std::uint64_t const now = monotonic_us();
    // An interrupted run has its own type in place of a code's name. The cases still in m_running
    // become errors through this record, without being changed in m_run.
    junit_interruption const interruption = {end.message, end.interrupted ? "interrupted" : error_code_name(end.code),
                                             now};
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
    // A suite that was never entered, such as a skipped one, finds no match here and gets the
    // present time below.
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
        // Pushed in reverse, so that the first suite is popped first. For children A, S1, B, S2,
        // with S1 and S2 suites, cases A and B are added at once, then all of S1, then S2.
        pending.insert(pending.end(), suites.rbegin(), suites.rend());
    }
}

void start_junit_report(const_string path, const_string name_so_far)
{
    junit_report_t& report = s_junit_state.get();
    // Comes before the registrations, as it may throw usage_error; the report is then neither an
    // observer nor a listener.
    report.start(path, name_so_far);
    framework::register_observer(report);
    add_case_finish_listener(report);
    listen_to_fixture_steps(&report);
    s_junit_started = true;
}

bool junit_report_lost() { return s_junit_started && s_junit_state.get().lost(); }

// Without a JUnit file the state stays idle, with no path, no run and no
// running case: these find nothing to do.
void name_junit_report(const_string master_suite_name) { s_junit_state.get().name(master_suite_name); }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
