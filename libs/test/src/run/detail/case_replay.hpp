#ifndef QUORT_TEST_SRC_RUN_DETAIL_CASE_REPLAY_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_CASE_REPLAY_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/fwd_decl.hpp>

#include "running/context_stack.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

struct event;

// How the process of a test case ended before it was done with it.
struct early_end {
    std::string text;
    // A run in one process would have caught the end: the entry is then
    // the exception's, of this code; otherwise the library's own.
    bool caught = false;
    execution_exception::error_code code = execution_exception::ec_system_fatal_error;
    // The JUnit type of the end, as a run in one process names it ("exit",
    // "timeout"); empty for the one the entry gives.
    std::string junit_type;
    // Microseconds on the monotonic clock from the start of the case, as
    // the program's process saw it, to the end of its process; none for a
    // process never started.
    std::optional<std::uint64_t> wall_us;
};

// Hands what the process of a test case sent to the observers and the log
// of the program's process, which have each event as they would have had it
// with the case run there.
class case_replay {
public:
    explicit case_replay(test_case const& tc) : m_case(tc) {}

    // Replays every whole record of bytes from offset on, and moves offset
    // past them.
    void replay(std::string const& bytes, std::size_t& offset);

    // The process said it was done with the case.
    bool done() const { return m_done; }

    // The process ended before it was done: the passes it counted and had
    // yet to send, a fatal error entry for the end, and the case is
    // aborted and finished, with the processor time it took, unless its
    // finish came already.
    void end_early(early_end const& end, unsigned long elapsed, counter_type passes_counted);
    // The program was stopped by sig while the case ran: the case's entry,
    // the report and the JUnit file as a run in one process writes them,
    // and the program ends by the signal's default action.
    [[noreturn]] void end_by_stop(int sig);

private:
    void start();
    void replay_event(event const& e);
    void replay_case_finished(event const& e);
    void replay_entry(event const& e);

    test_case const& m_case;
    bool m_started = false;
    bool m_finished = false;
    bool m_done = false;
    counter_type m_passes_replayed = 0;
    // The contexts the process had, which the log of the program's process
    // shows as its own while it replays the case.
    replayed_contexts m_contexts;
    // The skip the case made of itself, noted as the case finishes.
    std::optional<std::string> m_skip;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
