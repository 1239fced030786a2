#ifndef QUORT_TEST_SRC_CHECKS_CHILD_RUN_HPP
#define QUORT_TEST_SRC_CHECKS_CHILD_RUN_HPP

#include "checks/child_process.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include <signal.h>
#include <sys/time.h>

namespace quort {
namespace test_tools {
namespace tt_detail {

// How a statement run in a child process came out.
struct child_outcome {
    enum end_kind {
        // The statement returned, or threw.
        returned,
        // The process ended with the exit status number.
        exited,
        // The process was ended by the signal number.
        signalled,
        // The process was still running at its time limit, and was killed.
        timed_out
    };
    end_kind end = returned;
    int number = 0;
    // The first kept_error_bytes of what the process wrote to standard error.
    std::string standard_error;
};

constexpr std::size_t kept_error_bytes = std::size_t(1) << 20;

// How a search of a text for a regular expression came out.
struct search_outcome {
    enum end_kind {
        matched,
        unmatched,
        // The matcher threw std::regex_error with the code number.
        regex_failed,
        // The matcher ran out of memory.
        out_of_memory,
        // The search's process was ended by the signal number (a matcher
        // that recurses along the text may overflow its stack).
        signalled,
        // The search's process exited with number, not saying how the
        // search came out.
        exited,
        // The search was still running at its deadline, and was killed.
        timed_out
    };
    end_kind end = matched;
    int number = 0;
};

// Stops the alarm (a time limit of the calling code, such as the running
// test case's) while a death check waits, and blocks SIGALRM on the calling
// thread, so that no time limit can jump out of the wait and leave the
// child behind. On the way out the alarm goes on with what it had left,
// less the time the check took; when nothing is left, SIGALRM is raised,
// and arrives as the signal is unblocked, once the check is reported.
class paused_alarm {
public:
    paused_alarm();
    ~paused_alarm();
    paused_alarm(paused_alarm const&) = delete;
    paused_alarm& operator=(paused_alarm const&) = delete;

    // The mask from before, which the child runs with.
    sigset_t const& previous_mask() const { return m_previous_mask; }
    // Whether an alarm was paused, and when it would have gone off.
    bool paused_any() const { return timerisset(&m_paused.it_value); }
    std::chrono::steady_clock::time_point deadline() const { return m_deadline; }

private:
    sigset_t m_previous_mask;
    itimerval m_paused;
    std::uint64_t m_paused_at_us;
    std::chrono::steady_clock::time_point m_deadline;
};

// Forks, runs statement(context) in the child with its standard output on
// /dev/null and its standard error captured, and waits for the child for at
// most time_limit seconds. The child is set up as fork_child sets it up,
// with the mask from before the alarm's pause and the test code's SIGCHLD,
// and ends with _exit when the statement returns (or throws), so that none
// of this process's exit-time code runs there unless the statement calls
// exit itself; what this process buffers is to be flushed before. That the
// statement returned is told through a child_word, so that a statement
// that closes every descriptor still reads as having returned. Throws
// std::system_error when the child cannot be made or waited for.
child_outcome run_in_child(void (*statement)(void*), void* context, unsigned time_limit, paused_alarm const& alarm,
                           own_children const& children);

// Searches text for pattern as std::regex_search does, in a child process
// of its own, so that a search that runs past the deadline is ended
// safely, and one that overflows its stack or runs out of memory ends the
// search alone. Throws std::system_error when the child cannot be made or
// waited for.
search_outcome search_in_child(std::regex const& pattern, std::string const& text,
                               std::chrono::steady_clock::time_point deadline, paused_alarm const& alarm,
                               own_children const& children);

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
