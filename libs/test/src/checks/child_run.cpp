/*
 * Runs work in a forked child and turns the way it ended into an outcome the parent can read. Both
 * runs take the same path: what parent and child share is made first, then the child is forked,
 * does its work, leaves a word and ends with _exit, while the parent waits until the deadline. The
 * parent then looks at the time-out first, the wait status next and the word last, as each means
 * something only once the one before it is ruled out. A paused_alarm and an own_children must be
 * alive throughout, since the child takes its signal mask and its SIGCHLD action from them.
 */
#include "checks/child_run.hpp"

#include "foundation/clock.hpp"
#include "monitor/library_reporting.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quort {
namespace test_tools {
namespace tt_detail {

namespace {

using std::chrono::steady_clock;

std::uint64_t microseconds_of(timeval const& t)
{
    // The seconds are widened before the multiplication, so a 32-bit time_t cannot overflow; 2 s
    // and 500000 us give 2500000.
    return static_cast<std::uint64_t>(t.tv_sec) * 1000000 + static_cast<std::uint64_t>(t.tv_usec);
}

timeval time_of(std::uint64_t us)
{
    timeval t;
    t.tv_sec = static_cast<time_t>(us / 1000000);
    t.tv_usec = static_cast<suseconds_t>(us % 1000000);
    return t;
}

// What the statement's child says: nothing when the statement did not
// return.
constexpr int statement_returned = 1;

// What the search's child says; a std::regex_error adds its code to
// search_threw_regex_error.
enum search_word : int { search_unmatched, search_matched, search_out_of_memory, search_threw_regex_error };

} // namespace

paused_alarm::paused_alarm()
{
    sigset_t alarm_only;
    sigemptyset(&alarm_only);
    sigaddset(&alarm_only, SIGALRM);
    // Blocked before the timer is stopped: an alarm that goes off between the two calls stays
    // pending until the destructor unblocks it.
    pthread_sigmask(SIG_BLOCK, &alarm_only, &m_previous_mask);
    itimerval const stopped = {};
    // A zero it_value disarms the timer. m_paused receives the time that was left, which is zero
    // when no alarm was running.
    setitimer(ITIMER_REAL, &stopped, &m_paused);
    m_paused_at_us = unit_test::ut_detail::monotonic_us();
    // Without a paused alarm this is simply the present time, so paused_any() has to be asked
    // before the deadline is used.
    m_deadline = steady_clock::now() + std::chrono::microseconds(microseconds_of(m_paused.it_value));
}

paused_alarm::~paused_alarm()
{
    if (paused_any()) {
        std::uint64_t const left_us = microseconds_of(m_paused.it_value);
        std::uint64_t const spent_us = unit_test::ut_detail::monotonic_us() - m_paused_at_us;
        itimerval rest = m_paused;
        // With 5 s left and 2 s spent, the timer restarts with 3 s. Equal values take the other
        // branch, because a zero it_value would disarm the timer and the alarm would be lost.
        if (spent_us < left_us) {
            rest.it_value = time_of(left_us - spent_us);
        } else {
            // SIGALRM is still blocked, so this only leaves it pending. A repeating timer goes on
            // with its interval; a zero interval leaves it stopped.
            raise(SIGALRM);
            rest.it_value = m_paused.it_interval;
        }
        // Set before the signal is unblocked, as a jump out of the unblocking call would skip it.
        setitimer(ITIMER_REAL, &rest, nullptr);
    }
    // The alarm held back meanwhile comes through here, inside the C
    // library, where nothing is held: the case's time-out may leave by its
    // jump as from the case's own code.
    quort::detail::declare_safe_point();
    pthread_sigmask(SIG_SETMASK, &m_previous_mask, nullptr);
    quort::detail::withdraw_safe_point();
}

child_outcome run_in_child(void (*statement)(void*), void* context, unsigned time_limit, paused_alarm const& alarm,
                           own_children const& children)
{
    descriptor const null_fd(open_null());
    descriptor error_read, error_write;
    make_pipe(error_read, error_write);
    // Mapped before the fork, so that parent and child see the same page.
    child_word const said;

    // Taken before the fork, so setting up the child counts against the limit.
    steady_clock::time_point const deadline = steady_clock::now() + std::chrono::seconds(time_limit);
    child_setup const setup{null_fd.get(), error_write.get(), &alarm.previous_mask(), &children.test_action()};
    pid_t const pid = fork_child(setup);
    if (pid == 0) {
        // An exception must not unwind into the child's copy of the caller's frames, where the
        // test run would go on a second time.
        try {
            statement(context);
        } catch (...) {
        }
        // Reached only when the statement is over. One that calls exit(0) itself has the same wait
        // status but leaves nothing_said, and so reads as exited with 0.
        said.set(statement_returned);
        _exit(0);
    }

    child_process child(pid);
    // While the parent held its own write end, the pipe would never come to its end for the
    // reader.
    error_write.reset();
    child_outcome outcome;
    int status = 0;
    if (!wait_for(child, error_read.get(), deadline, status, outcome.standard_error, kept_error_bytes)) {
        child.kill_and_reap();
        outcome.end = child_outcome::timed_out;
    } else if (WIFSIGNALED(status)) {
        // Tested before the word, so a child ended by a signal after it has set the word still
        // counts as signalled.
        outcome.end = child_outcome::signalled;
        outcome.number = WTERMSIG(status);
    } else if (said.get() == statement_returned) {
        outcome.end = child_outcome::returned;
    } else {
        outcome.end = child_outcome::exited;
        outcome.number = WEXITSTATUS(status);
    }
    return outcome;
}

search_outcome search_in_child(std::regex const& pattern, std::string const& text, steady_clock::time_point deadline,
                               paused_alarm const& alarm, own_children const& children)
{
    descriptor const null_fd(open_null());
    child_word const said;
    child_setup const setup{null_fd.get(), null_fd.get(), &alarm.previous_mask(), &children.test_action()};
    pid_t const pid = fork_child(setup);
    if (pid == 0) {
        // The matcher allocates: after a fork from a process with other
        // threads, the C library's allocator is made ready for that, and
        // the matcher takes no other lock.
        int word = search_unmatched;
        try {
            word = std::regex_search(text, pattern) ? search_matched : search_unmatched;
        } catch (std::regex_error const& error) {
            word = search_threw_regex_error + static_cast<int>(error.code());
        } catch (...) {
            // Any exception other than std::regex_error is taken for a lack of memory.
            word = search_out_of_memory;
        }
        said.set(word);
        _exit(0);
    }

    child_process child(pid);
    search_outcome outcome;
    int status = 0;
    std::string nothing_read;
    // Both outputs of this child go to /dev/null, so there is no descriptor to read and nothing to
    // keep.
    if (!wait_for(child, -1, deadline, status, nothing_read, 0)) {
        child.kill_and_reap();
        outcome.end = search_outcome::timed_out;
        return outcome;
    }
    if (WIFSIGNALED(status)) {
        outcome.end = search_outcome::signalled;
        outcome.number = WTERMSIG(status);
        return outcome;
    }
    int const final_word = said.get();
    // An exit status of 0 is not enough: without a word the search never told its result.
    if (WEXITSTATUS(status) != 0 || final_word == child_word::nothing_said) {
        outcome.end = search_outcome::exited;
        outcome.number = WEXITSTATUS(status);
    } else if (final_word >= search_threw_regex_error) {
        // The code is what lies above the base: word 5 gives 5 - 3 = 2.
        outcome.end = search_outcome::regex_failed;
        outcome.number = final_word - search_threw_regex_error;
    } else if (final_word == search_out_of_memory) {
        outcome.end = search_outcome::out_of_memory;
    } else {
        outcome.end = final_word == search_matched ? search_outcome::matched : search_outcome::unmatched;
    }
    return outcome;
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
