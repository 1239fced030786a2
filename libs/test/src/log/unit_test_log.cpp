#include <quort/test/unit_test_log.hpp>

#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/detail/check_engine.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/unit_test_log_formatter.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/xml_log_formatter.hpp>

#include "foundation/first_use.hpp"
#include "log/held_log_entries.hpp"
#include "checks/library_check_file.hpp"
#include "log/log_recorder.hpp"
#include "checks/quick_pass.hpp"
#include "run/running_case.hpp"
#include "foundation/singleton_instance.hpp"
#include "foundation/stream_state_saver.hpp"

#include <algorithm>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>

namespace quort {
namespace unit_test {

namespace {

// The log's settings and the entry being written.
struct log_state {
    log_state()
        : m_stream(&std::cout),
          m_stream_state(new stream_state_saver(std::cout)),
          m_threshold(ll_error),
          m_formatter(new output::compiler_log_formatter),
          m_entry_open(false),
          m_entry_started(false)
    {}

    // Members are destroyed in reverse order: the formatter goes first, then
    // the saver puts the last stream's state back.
    std::ostream* m_stream;
    std::unique_ptr<stream_state_saver> m_stream_state;
    log_level m_threshold;
    std::unique_ptr<unit_test_log_formatter> m_formatter;
    bool m_entry_open;
    // An entry at a level without an entry kind stays open but never reaches
    // the formatter, so the formatter sees only whole entries.
    bool m_entry_started;
    log_entry_data m_entry;
    // Set by begin_entry: the file of m_entry, not yet copied into it.
    const_string m_pending_file;
    bool m_file_pending = false;
    log_checkpoint_data m_checkpoint;
    // What is written before the run has started the log; null when
    // nothing is held.
    std::unique_ptr<std::ostringstream> m_held;

    // The recorder's view of the open entry, kept apart so that what the
    // log itself writes does not depend on it.
    unit_test_log_formatter* m_recorder = nullptr;
    std::ostream* m_recorder_stream = nullptr;
    log_level m_recorder_threshold = ll_nothing;
    bool m_recorder_entry_open = false;
    bool m_recorder_entry_started = false;

    // Where the log writes all but the opening and the close of the run.
    std::ostream& out() const { return m_held ? *m_held : *m_stream; }
    // An entry left open is finished first, so that the held text is whole.
    void write_held()
    {
        if (!m_held)
            return;
        if (m_entry_started)
            m_formatter->log_entry_finish(*m_held);
        close_entry();
        std::unique_ptr<std::ostringstream> const held = std::move(m_held);
        *m_stream << held->str();
    }

    bool lets_unit_events_through() const { return m_threshold <= ll_test_suite; }
    bool records(log_level lev) const { return m_recorder && lev >= m_recorder_threshold; }

    void set_file(const_string file);
    void open_entry()
    {
        m_entry_open = true;
        // The next pass on this thread must finish the entry.
        test_tools::tt_detail::quick_pass.counter = nullptr;
    }
    // The entry is over, written or not: this thread's passes may be
    // counted inline again.
    void close_entry()
    {
        m_entry_started = false;
        if (m_entry_open) {
            m_entry_open = false;
            ut_detail::refresh_quick_pass();
        }
    }
    void finish_entry()
    {
        if (m_entry_started)
            m_formatter->log_entry_finish(out());
        close_entry();
        finish_recorded_entry();
    }
    void finish_recorded_entry()
    {
        if (m_recorder_entry_started)
            m_recorder->log_entry_finish(*m_recorder_stream);
        m_recorder_entry_open = false;
        m_recorder_entry_started = false;
    }
    void record_value(const_string value);
    void start_entry()
    {
        finish_entry();
        m_stream_state->restore();
        m_entry.m_file.clear();
        m_file_pending = false;
        m_entry.m_line = 0;
        m_entry.m_level = ll_nothing;
    }
    void begin_entry(const_string static_file, std::uint32_t line, log_level lev)
    {
        start_entry();
        m_pending_file = static_file;
        m_file_pending = true;
        m_entry.m_line = line;
        m_entry.m_level = lev;
    }
    // m_entry with its file in place, for whoever reads it.
    log_entry_data const& entry()
    {
        if (m_file_pending)
            set_file(m_pending_file);
        return m_entry;
    }
};

first_use<log_state> s_log_state;

// The log's state, once it has taken in the pass counted inline on this
// thread since it was last used, if any: the begin of that pass's entry,
// which was not written.
log_state& used_state()
{
    log_state& state = s_log_state.get();
    test_tools::tt_detail::quick_pass_slot& slot = test_tools::tt_detail::quick_pass;
    if (slot.file) {
        state.begin_entry(const_string(slot.file), slot.line, ll_success);
        slot.file = nullptr;
    }
    return state;
}

char set_unix_slash(char in) { return in == '\\' ? '/' : in; }

void log_state::set_file(const_string file)
{
    m_entry.m_file.assign(file.begin(), file.end());
    std::transform(m_entry.m_file.begin(), m_entry.m_file.end(), m_entry.m_file.begin(), set_unix_slash);
    m_file_pending = false;
}

// False for the levels that name no entry kind.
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

void log_state::record_value(const_string value)
{
    if (!records(m_entry.m_level))
        return;
    if (!m_recorder_entry_open) {
        m_recorder_entry_open = true;
        unit_test_log_formatter::log_entry_types kind;
        if (!entry_kind_of(m_entry.m_level, kind))
            return;
        m_recorder_entry_started = true;
        m_recorder->log_entry_start(*m_recorder_stream, entry(), kind);
    }
    if (m_recorder_entry_started)
        m_recorder->log_entry_value(*m_recorder_stream, value);
}

log_level exception_level(execution_exception::error_code code)
{
    if (code <= execution_exception::ec_cpp_exception)
        return ll_cpp_exception;
    if (code <= execution_exception::ec_timeout)
        return ll_system_error;
    return ll_fatal_error;
}

} // namespace

//____________________________________________________________________________
// Observer events

void unit_test_log_t::test_start(counter_type test_cases_amount)
{
    log_state& state = used_state();
    state.m_formatter->log_start(*state.m_stream, test_cases_amount);
    if (runtime_config::show_build_info())
        state.m_formatter->log_build_info(*state.m_stream);
    state.write_held();
    state.close_entry();
    state.m_recorder_entry_open = false;
    state.m_recorder_entry_started = false;
}

void unit_test_log_t::test_finish()
{
    log_state& state = used_state();
    state.m_formatter->log_finish(*state.m_stream);
}

void unit_test_log_t::test_aborted()
{
    *this << log::begin() << log::file(ut_detail::library_check_file(ut_detail::library_component::unit_test_log))
          << log::line(__LINE__);
    (*this)(ll_message) << "Test is aborted";
}

void unit_test_log_t::test_unit_start(test_unit const& tu)
{
    log_state& state = used_state();
    if (!state.lets_unit_events_through())
        return;
    *this << log::end();
    state.m_formatter->test_unit_start(state.out(), tu);
}

void unit_test_log_t::test_unit_finish(test_unit const& tu, unsigned long elapsed)
{
    log_state& state = used_state();
    if (!state.lets_unit_events_through())
        return;
    state.m_checkpoint = log_checkpoint_data();
    *this << log::end();
    state.m_formatter->test_unit_finish(state.out(), tu, elapsed);
}

void unit_test_log_t::test_unit_skipped(test_unit const& tu)
{
    log_state& state = used_state();
    if (!state.lets_unit_events_through())
        return;
    *this << log::end();
    state.m_formatter->test_unit_skipped(state.out(), tu);
}

void unit_test_log_t::test_unit_aborted(test_unit const&) {}

void unit_test_log_t::assertion_result(bool) {}

void unit_test_log_t::exception_caught(execution_exception const& ex)
{
    log_state& state = used_state();
    log_level const level = exception_level(ex.code());
    if (state.m_threshold <= level) {
        *this << log::end();
        state.m_formatter->log_exception(state.out(), state.m_checkpoint, ex.what());
    }
    if (state.records(level)) {
        state.finish_recorded_entry();
        state.m_recorder->log_exception(*state.m_recorder_stream, state.m_checkpoint, ex.what());
    }
}

//____________________________________________________________________________
// Configuration

void unit_test_log_t::set_stream(std::ostream& str)
{
    log_state& state = used_state();
    if (state.m_entry_open)
        return;
    state.m_stream = &str;
    state.m_stream_state.reset(new stream_state_saver(str));
}

void unit_test_log_t::set_threshold_level(log_level lev)
{
    log_state& state = used_state();
    if (state.m_entry_open || lev == ll_invalid)
        return;
    state.m_threshold = lev;
    ut_detail::refresh_quick_pass();
}

void unit_test_log_t::set_format(output_format of)
{
    if (used_state().m_entry_open)
        return;
    if (of == of_clf)
        set_formatter(new output::compiler_log_formatter);
    else
        set_formatter(new output::xml_log_formatter);
}

void unit_test_log_t::set_formatter(unit_test_log_formatter* fmt) { used_state().m_formatter.reset(fmt); }

bool unit_test_log_t::would_log(log_level lev) const
{
    log_state const& state = s_log_state.get();
    unit_test_log_formatter::log_entry_types kind;
    return (lev >= state.m_threshold || state.records(lev)) && entry_kind_of(lev, kind);
}

//____________________________________________________________________________
// Entry stream

unit_test_log_t& unit_test_log_t::begin_entry(const_string static_file, std::uint32_t line, log_level lev)
{
    used_state().begin_entry(static_file, line, lev);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::begin const&)
{
    used_state().start_entry();
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::end const&)
{
    used_state().finish_entry();
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::file const& f)
{
    used_state().set_file(f.m_file_range);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::line const& l)
{
    used_state().m_entry.m_line = l.m_line_number;
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::checkpoint const& cp)
{
    log_state& state = used_state();
    state.m_checkpoint.m_message.assign(cp.m_message.begin(), cp.m_message.end());
    state.m_checkpoint.m_file = state.entry().m_file;
    state.m_checkpoint.m_line = state.m_entry.m_line;
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log_level lev)
{
    used_state().m_entry.m_level = lev;
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(const_string value)
{
    log_state& state = used_state();
    if (value.is_empty())
        return *this;
    if (state.m_recorder)
        state.record_value(value);
    if (state.m_entry.m_level < state.m_threshold)
        return *this;

    if (!state.m_entry_open) {
        state.open_entry();
        unit_test_log_formatter::log_entry_types kind;
        if (!entry_kind_of(state.m_entry.m_level, kind))
            return *this;
        state.m_entry_started = true;
        state.m_formatter->log_entry_start(state.out(), state.entry(), kind);
    }
    if (state.m_entry_started)
        state.m_formatter->log_entry_value(state.out(), value);
    return *this;
}

ut_detail::entry_value_collector unit_test_log_t::operator()(log_level lev)
{
    *this << lev;
    return ut_detail::entry_value_collector();
}

//____________________________________________________________________________
// Entry value collector

namespace ut_detail {

entry_value_collector::~entry_value_collector()
{
    if (m_is_last)
        unit_test_log << log::end();
}

entry_value_collector entry_value_collector::operator<<(const_string value)
{
    unit_test_log << value;
    m_is_last = false;
    return entry_value_collector();
}

entry_value_collector entry_value_collector::operator<<(log::checkpoint const& cp)
{
    unit_test_log << cp;
    m_is_last = false;
    return entry_value_collector();
}

void set_log_recorder(unit_test_log_formatter* recorder, std::ostream* stream, log_level threshold)
{
    log_state& state = used_state();
    state.finish_recorded_entry();
    state.m_recorder = recorder;
    state.m_recorder_stream = stream;
    state.m_recorder_threshold = threshold;
    // Whether a pass may be counted inline depends on who reads the log.
    refresh_quick_pass();
}

bool log_entry_open() { return s_log_state.get().m_entry_open; }

void hold_log_entries()
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    log_state& state = used_state();
    if (!state.m_held)
        state.m_held.reset(new std::ostringstream);
}

void write_held_log_entries()
{
    std::lock_guard<std::recursive_mutex> const lock(report_mutex());
    used_state().write_held();
}

} // namespace ut_detail

template class singleton<unit_test_log_t>;

} // namespace unit_test
} // namespace quort
