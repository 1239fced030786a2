#include "log/diverted_log.hpp"

#include <quort/test/unit_test_log_formatter.hpp>

#include "log/detail/log_state.hpp"
#include "log/frameless_formatter.hpp"

#include <ostream>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// What the sinks of a diverted log are handed to: nothing is written.
class silent_formatter final : public frameless_formatter<unit_test_log_formatter> {
public:
    void log_exception(std::ostream&, log_checkpoint_data const&, const_string) override {}
    void log_entry_start(std::ostream&, log_entry_data const&, log_entry_types) override {}
    void log_entry_value(std::ostream&, const_string) override {}
    void log_entry_finish(std::ostream&) override {}
};

} // namespace

void divert_log(log_tap& tap)
{
    // Never destroyed: the sinks point at it for the rest of the process.
    static silent_formatter* const silent = new silent_formatter;
    for (log_sink& sink : used_log_state().sinks())
        sink.formatter = silent;
    s_log_diverted_to = &tap;
}

void flush_log_sinks()
{
    for (log_sink const& sink : log_state_as_is().sinks())
        sink.stream->flush();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
