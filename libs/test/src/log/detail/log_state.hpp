#ifndef QUORT_TEST_SRC_LOG_DETAIL_LOG_STATE_HPP
#define QUORT_TEST_SRC_LOG_DETAIL_LOG_STATE_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/levels_and_formats.hpp>
#include <quort/test/unit_test_log_formatter.hpp>

#include "foundation/stream_state_saver.hpp"

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// One receiver of the log's events, and the state of the entry it is being
// handed.
struct log_sink {
    unit_test_log_formatter* formatter;
    std::ostream* stream;
    log_level threshold;
    // The entry reached this sink, which must finish it.
    bool entry_open = false;
    // An entry at a level without an entry kind stays open but never reaches
    // the formatter, so the formatter sees only whole entries.
    bool entry_started = false;
    // The formatter's stream needs every unit event, whatever the level.
    bool every_unit_event = false;

    bool takes(log_level lev) const { return lev >= threshold; }
    bool lets_unit_events_through() const { return every_unit_event || threshold <= ll_test_suite; }
};

// The log's settings, its sinks and the entry being written.
class log_state {
public:
    log_state();

    // The log's own sink, always the first; the others are added ones.
    log_sink& own() { return m_sinks.front(); }
    std::vector<log_sink>& sinks() { return m_sinks; }
    std::vector<log_sink> const& sinks() const { return m_sinks; }
    void set_own_formatter(unit_test_log_formatter* fmt);
    void set_own_stream(std::ostream& str);
    // Tells the fast path whether passes are written, once the sinks or the
    // thresholds changed.
    void sinks_changed() const;

    // Where a sink is handed all but the opening and the close of the run.
    std::ostream& out(log_sink const& sink) const;
    // Hands what the own sink wrote on to its stream's destination, so that
    // a signal that ends the run finds the log written up to there.
    void flush_own() { out(own()).flush(); }
    // From then on, what the log's own sink is handed is kept in memory
    // until write_held writes it to its stream.
    void hold();
    // An entry left open is finished first, so that the held text is whole.
    void write_held();

    // The entry stream.
    void start_entry();
    void begin_entry(const_string static_file, std::uint32_t line, log_level lev);
    void set_file(const_string file);
    void set_line(std::uint32_t line) { m_entry.m_line = line; }
    void set_level(log_level lev) { m_entry.m_level = lev; }
    void write_value(const_string value);
    void finish_entry(log_sink& sink);
    void finish_entries();
    // The entries of every sink are dropped unfinished, as the run opens.
    void drop_entries();
    // The entry with its file in place, for whoever reads it.
    log_entry_data const& entry();

    log_checkpoint_data& checkpoint() { return m_checkpoint; }
    // Whether the checkpoint's contexts were taken in the test case now
    // running; a checkpoint outlives its case unless the log shows the case
    // leave.
    bool& checkpoint_contexts_current() { return m_checkpoint_contexts_current; }

    // The entry being begun is a message that shows its place.
    void show_message_location() { m_entry.m_message_location = true; }

    // The exception of a context's printer that failed while the entry was
    // composed, once the entry is written; null for none.
    std::exception_ptr take_context_failure() { return std::exchange(m_context_failure, nullptr); }

private:
    bool any_entry_open() const;
    void write_value(log_sink& sink, const_string value);
    // The contexts a warning or a failure shows, composed once for every
    // sink, when the first starts the entry, and written before it ends.
    void compose_contexts();
    void write_contexts(log_sink& sink);

    // Members are destroyed in reverse order: the formatter goes first, then
    // the saver puts the last stream's state back.
    std::unique_ptr<stream_state_saver> m_stream_state;
    std::unique_ptr<unit_test_log_formatter> m_formatter;
    std::vector<log_sink> m_sinks;
    log_entry_data m_entry;
    // Set by begin_entry: the file of m_entry, not yet copied into it.
    const_string m_pending_file;
    bool m_file_pending = false;
    log_checkpoint_data m_checkpoint;
    bool m_checkpoint_contexts_current = false;
    std::vector<std::string> m_contexts;
    bool m_contexts_composed = false;
    std::exception_ptr m_context_failure;
    // What the log's own sink is handed before the run has started the log;
    // null when nothing is held.
    std::unique_ptr<std::ostringstream> m_held;
};

// Two ways to the log's state. A pass counted inline leaves its location
// for the log, which takes it as the begin of the pass's (unwritten) entry
// the next time the state is used on this thread.
//
// used_log_state: for whatever writes or changes the state (an entry, a
// unit event, a setting), which must come after that begin; the begin is
// taken in first.
log_state& used_log_state();
// log_state_as_is: for what only reads the settings, such as would_log on
// the passing path, which must not take the begin in.
log_state const& log_state_as_is();

// False for the levels that name no entry kind.
bool entry_kind_of(log_level lev, unit_test_log_formatter::log_entry_types& kind);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
