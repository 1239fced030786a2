#include <quort/test/death_checks.hpp>

#include <quort/test/execution_monitor.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include "checks/child_run.hpp"
#include "checks/death_texts.hpp"
#include "log/stream_flush.hpp"
#include "running/check_context.hpp"
#include "running/running_case.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <regex>
#include <string>

#include <dirent.h>

namespace quort {
namespace test_tools {
namespace tt_detail {

namespace {

// Without a time limit of its case, a statement gets this long to end.
constexpr unsigned default_time_limit = 60;

// The process's threads as the warning counts them: "3", or "more than one"
// where the system does not list them; empty when there is only one.
std::string thread_count_text()
{
#ifdef __linux__
    if (DIR* const tasks = opendir("/proc/self/task")) {
        unsigned count = 0;
        while (dirent const* const entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
        return count > 1 ? std::to_string(count) : std::string();
    }
#endif
    return unit_test::ut_detail::off_running_thread() ? "more than one" : std::string();
}

// The case warned of its threads last, and whether any was: outside any
// test case the key is invalid_unit_id.
bool s_warned = false;
unit_test::unit_id s_warned_case = unit_test::invalid_unit_id;

void warn_of_threads(char const* file, std::uint32_t line)
{
    std::string const threads = thread_count_text();
    if (threads.empty())
        return;
    std::lock_guard<std::recursive_mutex> const lock(unit_test::ut_detail::report_mutex());
    unit_test::test_case const* const running = unit_test::ut_detail::running_test_case();
    unit_test::unit_id const case_id = running ? running->id : unit_test::invalid_unit_id;
    if (s_warned && s_warned_case == case_id)
        return;
    s_warned = true;
    s_warned_case = case_id;
    wrap_stringstream descr;
    descr << "death check with " << threads << " threads: the child holds only the calling thread";
    check_impl(false, descr, file, line, tl_warn, ct_pred_msg, 0);
}

unsigned time_limit()
{
    unit_test::test_case const* const running = unit_test::ut_detail::running_test_case();
    return running && running->timeout > 0 ? running->timeout : default_time_limit;
}

// The child gets a copy of every buffer: what waits in them now would come
// out a second time if the statement ends the child with exit.
void flush_buffers()
{
    unit_test::ut_detail::flush_log_streams();
    std::cout.flush();
    std::clog.flush();
    std::cerr.flush();
    std::fflush(nullptr);
}

void report(bool passed, char const* statement_text, death_expectation const& expected, char const* file,
            std::uint32_t line, tool_level tl, std::string const& failure)
{
    if (passed && pass_quietly(file, line))
        return;
    wrap_stringstream descr;
    descr << death_description(statement_text, expected);
    check_impl(passed, descr, file, line, tl, ct_death, 0, failure.c_str());
}

bool needs_search(child_outcome const& outcome, death_expectation const& expected)
{
    return expected.kind == dk_death &&
           (outcome.end == child_outcome::signalled || (outcome.end == child_outcome::exited && outcome.number != 0));
}

void check_with_alarm_paused(void (*statement)(void*), void* context, death_expectation const& expected,
                             char const* statement_text, char const* file, std::uint32_t line, tool_level tl,
                             paused_alarm const& alarm, own_children const& children)
{
    std::regex pattern;
    if (expected.kind == dk_death) {
        try {
            pattern.assign(expected.pattern.begin(), expected.pattern.end(), std::regex::ECMAScript);
        } catch (std::regex_error const& error) {
            report(false, statement_text, expected, file, line, tl,
                   invalid_pattern_failure(expected.pattern, error.code()));
            return;
        }
    }
    warn_of_threads(file, line);
    unsigned const limit = time_limit();
    flush_buffers();

    child_outcome const outcome = run_in_child(statement, context, limit, alarm, children);
    search_outcome search;
    if (needs_search(outcome, expected)) {
        // Under the case's time limit, where it has one: a search still
        // running then is the case's time-out, which the alarm reports as
        // its pause ends.
        bool const case_limited = alarm.paused_any();
        std::chrono::steady_clock::time_point const deadline =
            case_limited ? alarm.deadline() : std::chrono::steady_clock::now() + std::chrono::seconds(limit);
        search = search_in_child(pattern, outcome.standard_error, deadline, alarm, children);
        if (case_limited && search.end == search_outcome::timed_out)
            return;
    }
    std::string const failure = death_failure(outcome, expected, search, limit);
    report(failure.empty(), statement_text, expected, file, line, tl, failure);
}

} // namespace

void check_death(void (*statement)(void*), void* context, death_expectation const& expected, char const* statement_text,
                 char const* file, std::uint32_t line, tool_level tl)
{
    // An alarm let through as the pause ends may jump out of this frame
    // without unwinding it: nothing else with a destructor lives here by
    // then, and no exception is on its way through.
    bool aborted = false;
    {
        paused_alarm const alarm;
        own_children const children;
        try {
            check_with_alarm_paused(statement, context, expected, statement_text, file, line, tl, alarm, children);
        } catch (execution_aborted const&) {
            aborted = true;
        }
    }
    if (aborted)
        throw execution_aborted();
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
