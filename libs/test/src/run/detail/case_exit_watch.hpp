#ifndef QUORT_TEST_SRC_RUN_DETAIL_CASE_EXIT_WATCH_HPP
#define QUORT_TEST_SRC_RUN_DETAIL_CASE_EXIT_WATCH_HPP

#include <quort/test/fwd_decl.hpp>

#include <ctime>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Microseconds of processor time since start: a test case's testing time.
unsigned long processor_us_since(std::clock_t start);

// While it lasts, exit or quick_exit called by the test case, its fixtures or
// a thread it started ends the run as a fatal error of the case: the log's
// entry "the test program called exit(N) inside the test case", the case
// aborted and the suites around it finished, the report and the JUnit file
// (the case's error of type "exit"), then the process ends with exit code
// 200, whatever code was asked for. A process the case forked exits as it
// asked.
// In a process forked to run one test case: exit or quick_exit called by
// the case hands note the entry a run in one process would log for it,
// "the test program called exit(N) inside the test case", and the process
// then exits as asked, for the program's process to report.
void note_exits_for_parent(void (*note)(std::string const& what));

class case_exit_watch {
public:
    // start: when the case started, on the processor's clock. entered: the
    // suites the run has entered around the case, outermost first.
    case_exit_watch(test_case const& tc, std::clock_t start, std::vector<test_suite const*> const& entered);
    ~case_exit_watch();

    case_exit_watch(case_exit_watch const&) = delete;
    case_exit_watch& operator=(case_exit_watch const&) = delete;

    // The process that set the watch, as a forked one inherits it.
    pid_t process() const { return m_process; }
    // For the exit handlers: ends the run as said above. called: what the
    // program called, as the log's entry names it.
    [[noreturn]] void end_run(std::string const& called) const;

private:
    test_case const& m_case;
    std::clock_t m_start;
    std::vector<test_suite const*> const& m_entered;
    case_exit_watch const* m_outer;
    pid_t m_process;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
