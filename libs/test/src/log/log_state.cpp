/*
 * Keeps the state of the log and fans each entry out to a list of sinks, the log's own sink first.
 * Beginning an entry only records its place and level; a sink's formatter starts it at the first
 * value the sink takes, and the entry is finished when the next one starts or when it is closed
 * explicitly. The free functions reach this one shared state under the report mutex. The fast path
 * for passing checks is kept informed of whether a sink wants passes and whether an entry is open.
 */
#include "log/detail/log_state.hpp"

#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/tap_log_formatter.hpp>

#include "running/fast_path.hpp"
#include "foundation/first_use.hpp"
#include "log/held_log_entries.hpp"
#include "log/log_sinks.hpp"
#include "log/log_tap.hpp"
#include "running/running_case.hpp"

#include <algorithm>
#include <iostream>
#include <mutex>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

first_use<log_state> s_log_state;

char set_unix_slash(char in) { return in == '\\' ? '/' : in; }

// A TAP stream is not one without a test line for each case.
bool needs_every_unit_event(unit_test_log_formatter const* fmt)
{
    return dynamic_cast<output::tap_log_formatter const*>(fmt) != nullptr;
}

} // namespace

log_state::log_state()
    : m_stream_state(new stream_state_saver(std::cout)),
      m_formatter(new output::compiler_log_formatter),
      m_sinks{log_sink{m_formatter.get(), &std::cout, ll_error}}
{}

void log_state::set_own_formatter(unit_test_log_formatter* fmt)
{
    // Takes ownership and destroys the previous formatter, so the raw pointer in the own sink has
    // to change along with it.
    m_formatter.reset(fmt);
    own().formatter = fmt;
    own().every_unit_event = needs_every_unit_event(fmt);
}

void log_state::set_own_stream(std::ostream& str)
{
    own().stream = &str;
    m_stream_state.reset(new stream_state_saver(str));
}

void log_state::sinks_changed() const
{
    // One sink is enough: with the own sink at ll_error and an added one at ll_success, the result
    // is true and passes have to reach the log.
    bool writes = false;
    for (log_sink const& sink : m_sinks)
        writes = writes || sink.takes(ll_success);
    fast_path_log_writes_passes(writes);
}

std::ostream& log_state::out(log_sink const& sink) const
{
    // The own sink is recognised by its address, so callers must pass a reference into m_sinks,
    // not a copy. Added sinks write straight to their streams even while the log is held.
    return &sink == &m_sinks.front() && m_held ? *m_held : *sink.stream;
}

void log_state::hold()
{
    if (!m_held)
        m_held.reset(new std::ostringstream);
}

void log_state::write_held()
{
    if (!m_held)
        return;
    // An open entry is finished while m_held is still set, so its end lands in the held text
    // behind its beginning. Moving m_held out then sends later output to the real stream.
    finish_entry(own());
    std::unique_ptr<std::ostringstream> const held = std::move(m_held);
    *own().stream << held->str();
}

void log_state::start_entry()
{
    // Closes the previous entry while m_entry still has its data; the resets below would otherwise
    // take that away.
    finish_entries();
    m_stream_state->restore();
    m_entry.m_file.clear();
    m_file_pending = false;
    m_entry.m_line = 0;
    m_entry.m_level = ll_nothing;
    m_entry.m_message_location = false;
    m_contexts_composed = false;
    m_context_failure = nullptr;
}

void log_state::begin_entry(const_string static_file, std::uint32_t line, log_level lev)
{
    start_entry();
    // Only the reference is kept here; entry() copies the text when a formatter first needs it, so
    // an entry no sink takes costs no string copy. The characters must therefore outlive the
    // entry.
    m_pending_file = static_file;
    m_file_pending = true;
    m_entry.m_line = line;
    m_entry.m_level = lev;
}

void log_state::set_file(const_string file)
{
    m_entry.m_file.assign(file.begin(), file.end());
    std::transform(m_entry.m_file.begin(), m_entry.m_file.end(), m_entry.m_file.begin(), set_unix_slash);
    // Otherwise entry() would overwrite this file with the one begin_entry() was given.
    m_file_pending = false;
}

log_entry_data const& log_state::entry()
{
    if (m_file_pending)
        set_file(m_pending_file);
    return m_entry;
}

bool log_state::any_entry_open() const
{
    for (log_sink const& sink : m_sinks)
        if (sink.entry_open)
            return true;
    return false;
}

void log_state::write_value(const_string value)
{
    for (log_sink& sink : m_sinks)
        write_value(sink, value);
}

void log_state::write_value(log_sink& sink, const_string value)
{
    if (!sink.takes(m_entry.m_level))
        return;
    if (!sink.entry_open) {
        // Asked before this sink is marked open, so the fast path is told once per entry, by the
        // first sink to open it.
        if (!any_entry_open())
            fast_path_log_entry_open(true);
        sink.entry_open = true;
        unit_test_log_formatter::log_entry_types kind;
        // A level without a kind, such as ll_test_suite, leaves the sink open but not started: its
        // later values are dropped and finish_entry() writes nothing for it.
        if (!entry_kind_of(m_entry.m_level, kind))
            return;
        sink.entry_started = true;
        compose_contexts();
        sink.formatter->log_entry_start(out(sink), entry(), kind);
    }
    if (sink.entry_started)
        sink.formatter->log_entry_value(out(sink), value);
}

void log_state::finish_entry(log_sink& sink)
{
    if (!sink.entry_open)
        return;
    if (sink.entry_started) {
        write_contexts(sink);
        sink.formatter->log_entry_finish(out(sink));
    }
    sink.entry_open = false;
    sink.entry_started = false;
    if (&sink == &own())
        flush_own();
    // The entry is over: this thread's passes may be counted inline again.
    if (!any_entry_open())
        fast_path_log_entry_open(false);
}

void log_state::finish_entries()
{
    for (log_sink& sink : m_sinks)
        finish_entry(sink);
}

void log_state::drop_entries()
{
    // Read before the flags are cleared. The formatters are not called, so an entry already
    // started gets no ending.
    bool const was_open = any_entry_open();
    for (log_sink& sink : m_sinks)
        sink.entry_open = sink.entry_started = false;
    if (was_open)
        fast_path_log_entry_open(false);
}

log_state& used_log_state()
{
    log_state& state = s_log_state.get();
    const_string file;
    std::uint32_t line = 0;
    // A pass taken inline has not reached the log yet. It is begun here as an ll_success entry, so
    // that whatever the caller does next applies to that check and not to the entry before it.
    if (take_inline_pass(file, line)) {
        state.begin_entry(file, line, ll_success);
        tell_log_tap(log_op::begin_entry, file, line, ll_success);
    }
    return state;
}

log_state const& log_state_as_is() { return s_log_state.get(); }

bool entry_kind_of(log_level lev, unit_test_log_formatter::log_entry_types& kind)
{
    switch (lev) {
        case ll_success: kind = unit_test_log_formatter::et_info; return true;
        case ll_message: kind = unit_test_log_formatter::et_message; return true;
        case ll_warning: kind = unit_test_log_formatter::et_warning; return true;
        case ll_error:
        case ll_cpp_exception:
        case ll_system_error: kind = unit_test_log_formatter::et_error; return true;
        case ll_fatal_error: kind = unit_test_log_formatter::et_fatal_error; return true;
        case ll_test_suite:
        case ll_nothing:
        case ll_invalid: break;
    }
    return false;
}

void add_log_sink(unit_test_log_formatter& formatter, std::ostream& stream, log_level threshold)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    log_state& state = used_log_state();
    state.sinks().push_back(log_sink{&formatter, &stream, threshold});
    state.sinks().back().every_unit_event = needs_every_unit_event(&formatter);
    state.sinks_changed();
}

void remove_log_sink(unit_test_log_formatter const& formatter)
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    log_state& state = used_log_state();
    std::vector<log_sink>& sinks = state.sinks();
    // Starts behind the log's own sink, which can't be removed this way. Only the first match
    // goes, so a formatter added twice needs two calls.
    for (auto it = sinks.begin() + 1; it != sinks.end(); ++it) {
        if (it->formatter != &formatter)
            continue;
        // Lets the formatter complete its open entry while the sink is still in the list.
        state.finish_entry(*it);
        sinks.erase(it);
        break;
    }
    state.sinks_changed();
}

void hold_log_entries()
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    used_log_state().hold();
}

void write_held_log_entries()
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    used_log_state().write_held();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
