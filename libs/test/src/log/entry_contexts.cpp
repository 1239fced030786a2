#include "log/detail/log_state.hpp"

#include "running/context_stack.hpp"
#include "log/log_tap.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Passed checks and messages show no context.
bool shows_contexts(log_level lev) { return lev >= ll_warning && lev <= ll_fatal_error; }

} // namespace

void log_state::compose_contexts()
{
    if (m_contexts_composed)
        return;
    // Set first: a context whose message cannot be composed is not tried
    // again for the same entry.
    m_contexts_composed = true;
    m_contexts.clear();
    if (!shows_contexts(m_entry.m_level))
        return;
    // A printer that throws leaves the contexts before it, and its exception
    // for the end of the entry.
    m_contexts = active_contexts(&m_context_failure);
    tell_log_tap_contexts(m_contexts);
}

void log_state::write_contexts(log_sink& sink)
{
    if (!m_contexts_composed || !shows_contexts(m_entry.m_level))
        return;
    for (std::string const& context : m_contexts)
        sink.formatter->log_entry_context(out(sink), context);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
