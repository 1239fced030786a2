/*
 * Renders the log entries of the running case through compiler_log_formatter and hands the
 * finished text to m_target. An entry arrives as start, values and finish; the start decides
 * whether it is recorded, and the later calls follow that decision through m_recording. The base
 * class writes to out while take_text reads m_text, so out has to be the stream over m_text.
 */
#include "junit/detail/entry_recorder.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

void junit_entry_recorder::log_exception(std::ostream& out, log_checkpoint_data const& checkpoint,
                                         const_string explanation)
{
    if (!m_target.case_running())
        return;
    // The report's contexts are recorded as an entry's are.
    m_recording = true;
    compiler_log_formatter::log_exception(out, checkpoint, explanation);
    m_recording = false;
    m_target.record_exception(take_text());
}

void junit_entry_recorder::log_entry_start(std::ostream& out, log_entry_data const& entry, log_entry_types kind)
{
    m_recording = m_target.case_running();
    if (!m_recording)
        return;
    m_kind = kind;
    m_values.clear();
    compiler_log_formatter::log_entry_start(out, entry, kind);
}

void junit_entry_recorder::log_entry_value(std::ostream& out, const_string value)
{
    if (!m_recording)
        return;
    compiler_log_formatter::log_entry_value(out, value);
    // The bare values are kept beside the rendered text; pieces "a" and "b" give "ab".
    m_values.append(value.begin(), value.size());
}

void junit_entry_recorder::log_entry_finish(std::ostream& out)
{
    if (!m_recording)
        return;
    m_recording = false;
    compiler_log_formatter::log_entry_finish(out);
    m_target.record_entry(m_kind, m_values, take_text());
}

void junit_entry_recorder::log_entry_context(std::ostream& out, const_string message)
{
    if (m_recording)
        compiler_log_formatter::log_entry_context(out, message);
}

std::string junit_entry_recorder::take_text()
{
    std::string text = m_text.str();
    // Without the reset the next entry would repeat this one's text.
    m_text.str(std::string());
    return text;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
