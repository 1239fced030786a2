/*
 * Turns the records a case's process sent into the notifications and log entries the case would
 * have caused here. replay reads them in order, announces the start of the case before its first
 * event and passes each on to replay_event. When the process ended without finishing the case,
 * end_early supplies the missing passes, the error and the finish. The flags for started, finished
 * and done last between calls, so the records can be replayed in portions as they arrive.
 */
#include "run/detail/case_replay.hpp"

#include <quort/test/detail/check_engine.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "running/library_check_file.hpp"
#include "log/entry_value.hpp"
#include "log/located_message.hpp"
#include "log/log_tap.hpp"
#include "monitor/signal_end.hpp"
#include "report/signal_safe_report.hpp"
#include "running/case_finish.hpp"
#include "run/detail/event_channel.hpp"
#include "run/detail/observer_list.hpp"
#include "run/detail/test_case_run.hpp"
#include "running/skip_record.hpp"
#include "running/running_case.hpp"

#include <cstdint>
#include <iostream>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// The file names that passes leave for the log, which must live as long as
// the program; kept once each.
char const* lasting_file_name(const_string file)
{
    // Never deleted, so the names stay valid even while static objects are destroyed. The set may
    // rehash as it grows, but that does not move its strings, so pointers handed out earlier keep
    // working.
    static std::unordered_set<std::string>* const names = new std::unordered_set<std::string>;
    return names->emplace(file.begin(), file.size()).first->c_str();
}

// The step through a signed byte restores negative levels: 255 becomes -1.
log_level level_of(event const& e) { return static_cast<log_level>(static_cast<std::int8_t>(e.level)); }

// Passed assertions as they would have been counted here: inline where the
// fast path counts them, else through every observer; the location of the
// last one, when the log had yet to take it, waits for the log in the same
// way.
void replay_passes(event const& e)
{
    test_tools::tt_detail::quick_pass_slot& slot = test_tools::tt_detail::quick_pass;
    if (slot.counter) {
        *slot.counter += static_cast<counter_type>(e.amount);
        if (!e.text.is_empty()) {
            // The slot keeps a bare pointer that outlives the record, so it cannot point into the
            // record's own text.
            slot.file = lasting_file_name(e.text);
            slot.line = e.code;
        }
        return;
    }
    for (std::uint64_t i = 0; i < e.amount; ++i)
        framework::assertion_result(true);
    if (!e.text.is_empty())
        unit_test_log.begin_entry(lasting_file_name(e.text), e.code, ll_success);
}

// The parts of one entry arrive as separate records, and the log holds the open entry between
// them: a begin_entry, two values and an end_entry make a single entry.
void replay_log_operation(event const& e)
{
    switch (static_cast<log_op>(e.flag)) {
        case log_op::begin_entry:
            unit_test_log << log::begin() << log::file(e.text) << log::line(e.code) << level_of(e);
            break;
        case log_op::start_entry: unit_test_log << log::begin(); break;
        case log_op::end_entry: unit_test_log << log::end(); break;
        case log_op::file: unit_test_log << log::file(e.text); break;
        case log_op::line: unit_test_log << log::line(e.code); break;
        case log_op::level: unit_test_log << level_of(e); break;
        case log_op::value: unit_test_log << e.text; break;
        case log_op::checkpoint: unit_test_log << log::checkpoint(e.text); break;
        case log_op::threshold: unit_test_log.set_threshold_level(level_of(e)); break;
        case log_op::show_location: show_entry_location(); break;
    }
}

// The replayed contexts hold on this thread while the scope lasts.
class contexts_scope {
public:
    explicit contexts_scope(replayed_contexts const& contexts) { replay_contexts(&contexts); }
    ~contexts_scope() { replay_contexts(nullptr); }
    // A copy's destructor would clear the contexts while the first scope still relies on them.
    contexts_scope(contexts_scope const&) = delete;
    contexts_scope& operator=(contexts_scope const&) = delete;
};

} // namespace

void case_replay::replay(std::string const& bytes, std::size_t& offset)
{
    // The case is the current one for what the observers and the log do
    // with its events, as while it runs; its start comes before.
    std::optional<current_case_scope> current;
    contexts_scope const contexts(m_contexts);
    event e;
    // The offset belongs to the caller and moves on with the records read, so the next call
    // carries on where this one stopped. After a done record further calls read nothing.
    while (!m_done && read_event(bytes, offset, e)) {
        if (e.kind == event_kind::done) {
            m_done = true;
            break;
        }
        // What follows the finish of the case is read past, up to the done record, but not
        // replayed.
        if (m_finished)
            continue;
        // Whatever record comes first starts the case. If it is the case's own unit_start it is
        // used up here, or the observers would hear of the start twice.
        if (!m_started) {
            start();
            if (e.kind == event_kind::unit_start && e.code == m_case.id)
                continue;
        }
        if (!current)
            current.emplace(m_case);
        replay_event(e);
        if (e.kind == event_kind::unit_finish && e.code == m_case.id) {
            m_finished = true;
            // Left as soon as the case has finished, so that the case is not the current one for
            // what comes after.
            current.reset();
        }
    }
}

// Closes a case whose process ended before it sent the finish. If replay has already seen the
// finish, nothing is reported a second time.
void case_replay::end_early(early_end const& end, unsigned long elapsed, counter_type passes_counted)
{
    if (m_finished)
        return;
    if (!m_started)
        start();
    current_case_scope const current(m_case);
    contexts_scope const contexts(m_contexts);
    event unsent(event_kind::passes);
    // Passes are counted in shared memory at once but reach this process in records, so some may
    // never have been sent. With 120 counted and 100 replayed, the remaining 20 are added here.
    unsent.amount = static_cast<counter_type>(passes_counted - m_passes_replayed);
    replay_passes(unsent);
    const_string const text(end.text.data(), end.text.data() + end.text.size());
    // With a note from the process the end is reported as a caught exception with its code;
    // without one there is only a text, which is logged as a fatal error.
    if (end.caught) {
        framework::exception_caught(execution_exception(end.code, text));
    } else {
        char const* const file = library_check_file(library_component::framework);
        unit_test_log.begin_entry(file, __LINE__, ll_fatal_error) << text << log::end();
    }
    // The error is reported before this and the finish comes last, so the observers see both the
    // error and the abort inside the case.
    framework::test_unit_aborted();
    tell_case_finished(case_finish{m_case, end.wall_us, nullptr,
                                   const_string(end.junit_type.data(), end.junit_type.data() + end.junit_type.size())});
    notify_observers([&](test_observer& to) { to.test_unit_finish(m_case, elapsed); });
    m_finished = true;
}

void case_replay::end_by_stop(int sig)
{
    // A case that has sent no record yet still gets its start, so that the observers know which
    // case the stop fell in.
    if (!m_started)
        start();
    current_case_scope const current(m_case);
    signal_safe_report_case_started(m_case);
    detail::end_run_for_stop_signal(sig);
}

void case_replay::start()
{
    // Set before the observers are told, so that one that throws does not lead to a second start
    // from end_early.
    m_started = true;
    notify_observers([&](test_observer& to) { to.test_unit_start(m_case); });
}

// Unit ids mean the same on both sides, as the sending process was forked from this one; the units
// are looked up here by id.
void case_replay::replay_event(event const& e)
{
    switch (e.kind) {
        case event_kind::test_start:
            notify_observers([&](test_observer& to) { to.test_start(static_cast<counter_type>(e.amount)); });
            break;
        case event_kind::test_finish: notify_observers([](test_observer& to) { to.test_finish(); }); break;
        case event_kind::test_aborted: notify_observers([](test_observer& to) { to.test_aborted(); }); break;
        case event_kind::unit_start: {
            test_unit const& tu = framework::get(e.code, any_unit);
            notify_observers([&](test_observer& to) { to.test_unit_start(tu); });
            break;
        }
        case event_kind::unit_finish: {
            test_unit const& tu = framework::get(e.code, any_unit);
            // The reason came with the earlier case_finished record. It is noted before the
            // observers are told of the finish, so that it is there when they handle it.
            if (tu.id == m_case.id && m_skip)
                note_run_time_skip(tu.id, *m_skip);
            auto const elapsed = static_cast<unsigned long>(e.amount);
            notify_observers([&](test_observer& to) { to.test_unit_finish(tu, elapsed); });
            break;
        }
        case event_kind::unit_skipped: {
            test_unit const& tu = framework::get(e.code, any_unit);
            notify_observers([&](test_observer& to) { to.test_unit_skipped(tu); });
            break;
        }
        case event_kind::unit_aborted: {
            test_unit const& tu = framework::get(e.code, any_unit);
            // The mutex is recursive, so an observer that takes it again on this thread does not
            // block itself.
            std::lock_guard<std::recursive_mutex> const lock(report_mutex());
            notify_observers([&](test_observer& to) { to.test_unit_aborted(tu); });
            break;
        }
        case event_kind::assertion_failed: framework::assertion_result(false); break;
        case event_kind::passes:
            // Kept so that end_early can tell which of the counted passes have not been replayed.
            m_passes_replayed = static_cast<counter_type>(m_passes_replayed + e.amount);
            replay_passes(e);
            break;
        case event_kind::exception: {
            // The text as the monitor would have kept it, in a buffer of
            // its own.
            std::vector<std::string> texts = e.flag != 0
                                                 ? unpacked_texts(e.text)
                                                 : std::vector<std::string>{std::string(e.text.begin(), e.text.size())};
            if (texts.empty())
                break;
            std::string const what = std::move(texts.front());
            // The first text was moved from but still holds its place in the vector, so the
            // contexts begin at the second.
            m_contexts.at_case_start.assign(texts.begin() + 1, texts.end());
            execution_exception const ex(static_cast<execution_exception::error_code>(e.code),
                                         const_string(what.data(), what.data() + what.size()));
            framework::exception_caught(ex);
            break;
        }
        case event_kind::log_operation: replay_log_operation(e); break;
        case event_kind::output:
            (e.flag == 2 ? std::cerr : std::cout).write(e.text.begin(), static_cast<std::streamsize>(e.text.size()));
            break;
        case event_kind::contexts: m_contexts.in_force = unpacked_texts(e.text); break;
        case event_kind::case_finished: replay_case_finished(e); break;
        case event_kind::entry: replay_entry(e); break;
        // Neither needs replaying: section_run serves the time limit in case_process, and replay
        // handles done itself.
        case event_kind::section_run:
        case event_kind::done: break;
    }
}

// The packed texts are the file name, then as many pieces as the amount says, then the contexts.
// With an amount of 2 and five texts, texts 1 and 2 are the message and texts 3 and 4 the
// contexts.
void case_replay::replay_entry(event const& e)
{
    // The failure is counted before the entry is built, so it counts even when the record turns
    // out too short to give an entry.
    if ((e.flag & entry_after_failure) != 0)
        framework::assertion_result(false);
    std::vector<std::string> texts = unpacked_texts(e.text);
    auto const pieces = static_cast<std::size_t>(e.amount);
    if (texts.size() < 1 + pieces)
        return;
    entry_value entry(const_string(texts[0].data(), texts[0].data() + texts[0].size()), e.code, level_of(e));
    for (std::size_t i = 1; i <= pieces; ++i)
        entry << const_string(texts[i].data(), texts[i].data() + texts[i].size());
    if ((e.flag & entry_composed) != 0)
        entry.set_composed();
    // The contexts the process took for it; none where its level shows none.
    m_contexts.in_force.assign(texts.begin() + static_cast<std::ptrdiff_t>(1 + pieces), texts.end());
    write_entry(entry);
}

void case_replay::replay_case_finished(event const& e)
{
    test_case const& tc = framework::get<test_case>(e.code);
    std::optional<std::string> skip;
    // The flag, not the text, tells that the case was skipped, so a skip with an empty reason is
    // still a skip.
    if (e.flag != 0)
        skip.emplace(e.text.begin(), e.text.size());
    // The finish points to the local string, so it is told before the string is moved into m_skip
    // for the unit_finish record to use.
    tell_case_finished(case_finish{tc, e.amount, skip ? &*skip : nullptr, const_string()});
    if (tc.id == m_case.id)
        m_skip = std::move(skip);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
