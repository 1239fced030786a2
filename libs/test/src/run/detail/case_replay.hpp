#ifndef QUORT_TEST_SRC_RUN_DETAIL_CASE_REPLAY_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_CASE_REPLAY_HPP

#include <quort/test/basic_cstring.hpp>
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
    // It was done with a critical failure, after which the run stops.
    bool critical() const { return m_critical; }

    // The process ended before it was done: the passes it counted and had
    // yet to send, a fatal error entry with the text, and the case is
    // aborted and finished, with the processor time it took and the JUnit
    // type of its end (empty for none), unless its finish came already.
    void end_early(std::string const& text, unsigned long elapsed, counter_type passes_counted,
                   const_string error_type = const_string());

private:
    void start();
    void replay_event(event const& e);
    void replay_case_finished(event const& e);
    void replay_entry(event const& e);

    test_case const& m_case;
    bool m_started = false;
    bool m_finished = false;
    bool m_done = false;
    bool m_critical = false;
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
