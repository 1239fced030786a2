#ifndef QUORT_TEST_SRC_CHECKS_CHILD_RUN_HPP
#define QUORT_TEST_SRC_CHECKS_CHILD_RUN_HPP

#include <cstddef>
#include <cstdint>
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

private:
    sigset_t m_previous_mask;
    itimerval m_paused;
    std::uint64_t m_paused_at_us;
};

// Forks, runs statement(context) in the child with its standard output on
// /dev/null and its standard error captured, and waits for the child for at
// most time_limit seconds. The child meets every fatal signal, and SIGALRM,
// with the default action and no alternate stack, so that no monitor of
// this process catches them there, and ends with _exit when the statement
// returns (or throws), so that none of this process's exit-time code runs
// there unless the statement calls exit itself; what this process buffers
// is to be flushed before. Throws std::system_error when the child cannot
// be made or waited for.
child_outcome run_in_child(void (*statement)(void*), void* context, unsigned time_limit, paused_alarm const& alarm);

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
