/*
 * Turns the events of a test run and the text of log entries into output for a set of sinks, each
 * with its own formatter and stream. The state lives in the log_state returned by
 * used_log_state(); the methods here work on it. Unit events and exceptions walk state.sinks(),
 * while the configuration calls change only state.own(). An entry is built step by step: begin,
 * file and line, level, values, end. The entry operators also tell the log tap of each step once
 * the state has taken it.
 */
#include <quort/test/unit_test_log.hpp>

#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/unit_test_log_formatter.hpp>
#include <quort/test/tap_log_formatter.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/xml_log_formatter.hpp>

#include "running/context_stack.hpp"
#include "running/library_check_file.hpp"
#include "foundation/singleton_instance.hpp"
#include "log/detail/fatal_entry.hpp"
#include "log/detail/log_state.hpp"
#include "log/log_tap.hpp"
#include "monitor/crash_stack.hpp"
#include "running/running_case.hpp"

#include <exception>
#include <mutex>
#include <ostream>

namespace quort {
namespace unit_test {

namespace {

// Relies on the order of the error codes: two upper bounds are tried, the lower first, and
// whatever lies above ec_timeout is fatal. A new code gets its level from its place in the
// enumeration.
log_level exception_level(execution_exception::error_code code)
{
    if (code <= execution_exception::ec_cpp_exception)
        return ll_cpp_exception;
    if (code <= execution_exception::ec_timeout)
        return ll_system_error;
    return ll_fatal_error;
}

// Hands a unit event to every sink that lets it through, each with its
// entry finished first.
template <typename Event>
void send_unit_event(ut_detail::log_state& state, Event event)
{
    for (ut_detail::log_sink& sink : state.sinks()) {
        // A sink passed over here keeps its open entry as it is.
        if (!sink.lets_unit_events_through())
            continue;
        state.finish_entry(sink);
        event(*sink.formatter, state.out(sink));
    }
    // Once, after the loop, and also when the own sink was passed over.
    state.flush_own();
}

} // namespace

//____________________________________________________________________________
// Observer events

void unit_test_log_t::test_start(counter_type test_cases_amount)
{
    ut_detail::log_state& state = ut_detail::used_log_state();
    for (ut_detail::log_sink& sink : state.sinks()) {
        // The opening goes to the sink's stream itself, not through state.out(), and to every sink
        // whatever its threshold.
        sink.formatter->log_start(*sink.stream, test_cases_amount);
        if (runtime_config::show_build_info())
            sink.formatter->log_build_info(*sink.stream);
    }
    // After the loop, so that each formatter has written its opening, such as <TestLog>, before
    // anything that follows.
    state.write_held();
    state.drop_entries();
    ut_detail::fatal_entry_log_opened(state);
    state.flush_own();
}

// Entries must have ended by now: the closing text goes directly to each stream, and nothing here
// finishes an entry first.
void unit_test_log_t::test_finish()
{
    for (ut_detail::log_sink& sink : ut_detail::used_log_state().sinks())
        sink.formatter->log_finish(*sink.stream);
}

// Logged as an ordinary entry. The collector left at the end of the second statement streams
// log::end, so no explicit end is needed.
void unit_test_log_t::test_aborted()
{
    *this << log::begin() << log::file(ut_detail::library_check_file(ut_detail::library_component::unit_test_log))
          << log::line(__LINE__);
    (*this)(ll_message) << "Test is aborted";
}

void unit_test_log_t::test_unit_start(test_unit const& tu)
{
    ut_detail::log_state& state = ut_detail::used_log_state();
    send_unit_event(state, [&](unit_test_log_formatter& f, std::ostream& out) { f.test_unit_start(out, tu); });
    // Told after the start has gone to the sinks, and also whether the own sink lets such events
    // through.
    ut_detail::fatal_entry_unit_opened(tu, state.own().lets_unit_events_through());
}

void unit_test_log_t::test_unit_finish(test_unit const& tu, unsigned long elapsed)
{
    ut_detail::log_state& state = ut_detail::used_log_state();
    // The checkpoint of a case is forgotten where the log shows it leave.
    if (state.own().lets_unit_events_through())
        state.checkpoint() = log_checkpoint_data();
    // Cleared even where the checkpoint itself stays: an exception caught before the next
    // checkpoint then takes its contexts from case_start_contexts().
    state.checkpoint_contexts_current() = false;
    send_unit_event(state,
                    [&](unit_test_log_formatter& f, std::ostream& out) { f.test_unit_finish(out, tu, elapsed); });
    ut_detail::fatal_entry_unit_closed(state.own().lets_unit_events_through());
}

void unit_test_log_t::test_unit_skipped(test_unit const& tu)
{
    send_unit_event(ut_detail::used_log_state(),
                    [&](unit_test_log_formatter& f, std::ostream& out) { f.test_unit_skipped(out, tu); });
}

void unit_test_log_t::test_unit_aborted(test_unit const&) {}

void unit_test_log_t::assertion_result(bool) {}

// Works on a copy of the checkpoint, so that the contexts can be replaced for this report without
// changing the state. Sinks are chosen by the level of the exception, not by whether they let unit
// events through.
void unit_test_log_t::exception_caught(execution_exception const& ex)
{
    ut_detail::log_state& state = ut_detail::used_log_state();
    log_level const level = exception_level(ex.code());
    // Without a checkpoint in the case, the contexts are those of the body's
    // start.
    log_checkpoint_data reported = state.checkpoint();
    // A printer that throws as the exception is reported leaves the contexts
    // before it.
    std::exception_ptr ignored;
    // would_log() is asked so that contexts are built only when some sink will show them.
    if (!state.checkpoint_contexts_current() && would_log(level))
        reported.m_contexts = ut_detail::case_start_contexts(&ignored);
    // The kept crash stack may be dropped only after this loop, since the XML formatter reads it
    // again for each sink it serves.
    for (ut_detail::log_sink& sink : state.sinks()) {
        if (!sink.takes(level))
            continue;
        state.finish_entry(sink);
        sink.formatter->log_exception(state.out(sink), reported, ex.what());
        // Only the own sink is flushed here, and before the fatal entry hears that the exception
        // was logged.
        if (&sink == &state.own()) {
            state.flush_own();
            ut_detail::fatal_entry_exception_logged();
        }
    }
    // The stack of a caught signal goes with its entry only.
    quort::detail::drop_kept_crash_stack();
}

//____________________________________________________________________________
// Configuration, under the report mutex, since checks on other threads read
// it there.

using report_lock = std::lock_guard<std::recursive_mutex>;

void unit_test_log_t::set_stream(std::ostream& str)
{
    report_lock const lock(ut_detail::report_mutex());
    ut_detail::log_state& state = ut_detail::used_log_state();
    // Ignored while an entry is open, which would otherwise start on one stream and end on
    // another.
    if (state.own().entry_open)
        return;
    state.set_own_stream(str);
}

void unit_test_log_t::set_threshold_level(log_level lev)
{
    report_lock const lock(ut_detail::report_mutex());
    ut_detail::log_state& state = ut_detail::used_log_state();
    // A threshold changed within an entry could let its start through and not its end, or the
    // reverse, so the call is ignored then, as it is for ll_invalid.
    if (state.own().entry_open || lev == ll_invalid)
        return;
    state.own().threshold = lev;
    // Comes after the assignment, so that it sees the new threshold.
    state.sinks_changed();
    ut_detail::tell_log_tap(ut_detail::log_op::threshold, const_string(), 0, lev);
}

void unit_test_log_t::set_format(output_format of)
{
    // set_formatter() locks the same mutex again further down, which works only because it is
    // recursive.
    report_lock const lock(ut_detail::report_mutex());
    if (ut_detail::used_log_state().own().entry_open)
        return;
    // A value outside these three leaves the formatter as it was.
    switch (of) {
        case of_clf: set_formatter(new output::compiler_log_formatter); break;
        case of_xml: set_formatter(new output::xml_log_formatter); break;
        case of_tap: set_formatter(new output::tap_log_formatter); break;
    }
}

void unit_test_log_t::set_formatter(unit_test_log_formatter* fmt)
{
    report_lock const lock(ut_detail::report_mutex());
    ut_detail::used_log_state().set_own_formatter(fmt);
}

// True when the level has an entry kind and at least one sink takes it. The kind itself is not
// used, only whether there is one. Reads the state through log_state_as_is(), unlike the methods
// that write.
bool unit_test_log_t::would_log(log_level lev) const
{
    unit_test_log_formatter::log_entry_types kind;
    if (!ut_detail::entry_kind_of(lev, kind))
        return false;
    for (ut_detail::log_sink const& sink : ut_detail::log_state_as_is().sinks())
        if (sink.takes(lev))
            return true;
    return false;
}

//____________________________________________________________________________
// Entry stream

unit_test_log_t& unit_test_log_t::begin_entry(const_string static_file, std::uint32_t line, log_level lev)
{
    // Takes place and level in one call; the tap gets a single record where the separate operators
    // send four: start, file, line and level.
    ut_detail::used_log_state().begin_entry(static_file, line, lev);
    ut_detail::tell_log_tap(ut_detail::log_op::begin_entry, static_file, line, lev);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::begin const&)
{
    ut_detail::used_log_state().start_entry();
    ut_detail::tell_log_tap(ut_detail::log_op::start_entry);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::end const&)
{
    ut_detail::log_state& state = ut_detail::used_log_state();
    // The entry is finished and the tap told before a kept failure is thrown again, so the
    // exception cannot leave the entry open.
    state.finish_entries();
    ut_detail::tell_log_tap(ut_detail::log_op::end_entry);
    // The entry is written; the printer's exception aborts what made it.
    if (std::exception_ptr const failure = state.take_context_failure())
        std::rethrow_exception(failure);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::file const& f)
{
    ut_detail::used_log_state().set_file(f.m_file_range);
    ut_detail::tell_log_tap(ut_detail::log_op::file, f.m_file_range);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::line const& l)
{
    ut_detail::used_log_state().set_line(l.m_line_number);
    ut_detail::tell_log_tap(ut_detail::log_op::line, const_string(), l.m_line_number);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log::checkpoint const& cp)
{
    ut_detail::log_state& state = ut_detail::used_log_state();
    log_checkpoint_data& checkpoint = state.checkpoint();
    checkpoint.m_message.assign(cp.m_message.begin(), cp.m_message.end());
    // The place is that of the current entry, so log::file and log::line must be streamed before
    // the checkpoint.
    checkpoint.m_file = state.entry().m_file;
    checkpoint.m_line = state.entry().m_line;
    checkpoint.m_contexts = ut_detail::active_contexts();
    // Lets exception_caught() report the contexts stored here instead of those of the case's
    // start.
    state.checkpoint_contexts_current() = true;
    // Sent ahead of the checkpoint record, so the tap already has the contexts when the checkpoint
    // arrives.
    ut_detail::tell_log_tap_contexts(checkpoint.m_contexts);
    ut_detail::tell_log_tap(ut_detail::log_op::checkpoint, cp.m_message);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(log_level lev)
{
    ut_detail::used_log_state().set_level(lev);
    ut_detail::tell_log_tap(ut_detail::log_op::level, const_string(), 0, lev);
    return *this;
}

unit_test_log_t& unit_test_log_t::operator<<(const_string value)
{
    // An empty value reaches neither the sinks nor the tap.
    if (value.is_empty())
        return *this;
    ut_detail::used_log_state().write_value(value);
    ut_detail::tell_log_tap(ut_detail::log_op::value, value);
    return *this;
}

// Sets the level, then hands the entry to a collector, whose chain of values ends it.
ut_detail::entry_value_collector unit_test_log_t::operator()(log_level lev)
{
    *this << lev;
    return ut_detail::entry_value_collector();
}

//____________________________________________________________________________
// Entry value collector

namespace ut_detail {

// Ends the entry for the last collector of a chain only. In log(ll_message) << "a" << "b" there
// are three: the first two gave up the role when they took a value, and the third, destroyed with
// the full expression, streams log::end.
entry_value_collector::~entry_value_collector()
{
    if (m_is_last)
        unit_test_log << log::end();
}

entry_value_collector entry_value_collector::operator<<(const_string value)
{
    unit_test_log << value;
    // Cleared only after the value is written: if that throws, this collector is still the last
    // one and ends the entry.
    m_is_last = false;
    return entry_value_collector();
}

// Passes the role on just as a value does, so a checkpoint may stand anywhere in the chain.
entry_value_collector entry_value_collector::operator<<(log::checkpoint const& cp)
{
    unit_test_log << cp;
    m_is_last = false;
    return entry_value_collector();
}

} // namespace ut_detail

// Explicit instantiation: the singleton's members for the log are generated in this translation
// unit.
template class singleton<unit_test_log_t>;

} // namespace unit_test
} // namespace quort
