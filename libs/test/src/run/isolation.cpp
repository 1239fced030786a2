#include "run/isolation.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "config/usage_error.hpp"
#include "foundation/clock.hpp"
#include "run/detail/case_process.hpp"
#include "run/detail/case_replay.hpp"
#include "run/detail/observer_list.hpp"
#include "run/detail/test_case_run.hpp"
#include "run/fail_fast.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <poll.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

std::size_t running_threads()
{
    DIR* const dir = opendir("/proc/self/task");
    if (!dir)
        return 1;
    std::size_t count = 0;
    while (dirent const* const entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count;
}

// One step of the run's order: a unit event, or a test case, whose
// process's events the observers have in turn.
struct run_step {
    enum step_kind { suite_start, suite_finish, skipped, test_case_run };

    step_kind kind;
    test_unit const* unit;
    std::unique_ptr<case_process> process;
    std::unique_ptr<case_replay> replay;
};

// The walk of an isolated run. Each test case starts as soon as fewer than
// jobs cases run, or once the units it depends on are settled; the steps
// are written in order, each once those before it are, the first test case
// in the order as its process sends its events, the others once it comes
// to them.
class isolated_walk final : public test_tree_visitor {
public:
    explicit isolated_walk(unsigned int jobs) : m_jobs(std::max(jobs, 1u)) {}

    void visit(test_case const& tc) override
    {
        await_dependencies(tc);
        if (skipped_by_run(tc))
            add_step(run_step::skipped, tc);
        else
            start_case(tc);
    }

    bool test_suite_start(test_suite const& ts) override
    {
        await_dependencies(ts);
        if (skipped_by_run(ts)) {
            add_step(run_step::skipped, ts);
            return false;
        }
        add_step(run_step::suite_start, ts);
        return true;
    }

    void test_suite_finish(test_suite const& ts) override { add_step(run_step::suite_finish, ts); }

    // Waits for every case still running, and writes the rest.
    void finish()
    {
        while (!m_steps.empty())
            wait();
    }

private:
    void add_step(run_step::step_kind kind, test_unit const& tu)
    {
        // The walk takes its suites' finishes as an abort leaves it; they
        // were written already.
        if (m_aborted)
            return;
        m_steps.push_back(run_step{kind, &tu, nullptr, nullptr});
        write_out();
    }

    void start_case(test_case const& tc)
    {
        for (;;) {
            while (m_live.size() >= m_jobs)
                wait();
            if (!cases_may_start()) {
                add_step(run_step::skipped, tc);
                return;
            }
            std::unique_ptr<case_process> process(new case_process(tc));
            // The system may have room for it once another case has ended.
            if (!process->started() && !m_live.empty()) {
                wait();
                continue;
            }
            if (process->started())
                m_live.push_back(process.get());
            m_steps.push_back(run_step{run_step::test_case_run, &tc, std::move(process), nullptr});
            break;
        }
        write_out();
    }

    // Whether the units a unit depends on passed is known once they are
    // written.
    void await_dependencies(test_unit const& tu)
    {
        for (unit_id const id : tu.dependency_ids())
            while (m_settled.count(id) == 0 && !m_steps.empty())
                wait();
    }

    void wait();
    void write_out();
    // The steps that can be written now.
    bool write_step(run_step& step);

    unsigned int const m_jobs;
    std::deque<run_step> m_steps;
    // The processes of m_steps that have not ended.
    std::vector<case_process*> m_live;
    std::vector<pollfd> m_poll;
    std::unordered_set<unit_id> m_settled;
    // The suites whose start is written and whose finish is not, innermost
    // last.
    std::vector<test_unit const*> m_open_suites;
    bool m_aborted = false;
};

void isolated_walk::wait()
{
    if (m_live.empty()) {
        write_out();
        return;
    }
    m_poll.clear();
    std::uint64_t now = monotonic_us();
    int timeout = -1;
    for (case_process const* process : m_live) {
        m_poll.push_back({process->pipe_fd(), POLLIN, 0});
        m_poll.push_back({process->exit_fd(), POLLIN, 0});
        // A process that forked one holding its pipe may end unseen
        // without a descriptor for its end: it is asked now and then.
        int limit = process->exit_fd() < 0 ? 100 : -1;
        if (std::uint64_t const deadline = process->deadline_us()) {
            auto const left = static_cast<int>(deadline > now ? (deadline - now + 999) / 1000 : 0);
            limit = limit < 0 ? left : std::min(limit, left);
        }
        if (limit >= 0)
            timeout = timeout < 0 ? limit : std::min(timeout, limit);
    }
    int const ready = poll(m_poll.data(), m_poll.size(), timeout);
    now = monotonic_us();
    for (std::size_t i = 0; i < m_live.size(); ++i) {
        case_process& process = *m_live[i];
        if (ready == 0 || m_poll[2 * i].revents != 0 || m_poll[2 * i + 1].revents != 0)
            process.poll_process();
        if (!process.ended() && process.deadline_us() != 0 && now >= process.deadline_us())
            process.kill_for_time_limit();
    }
    m_live.erase(std::remove_if(m_live.begin(), m_live.end(), [](case_process const* p) { return p->ended(); }),
                 m_live.end());
    write_out();
}

void isolated_walk::write_out()
{
    while (!m_steps.empty() && write_step(m_steps.front())) {
        bool const critical = m_steps.front().replay && m_steps.front().replay->critical();
        // A suite is settled once its finish is written, as its cases are.
        if (m_steps.front().kind != run_step::suite_start)
            m_settled.insert(m_steps.front().unit->id);
        m_steps.pop_front();
        if (critical) {
            // The run stops here, as it does in this process: nothing after
            // the case runs or is written, but the finishes of the suites
            // around it, innermost first.
            m_aborted = true;
            m_live.clear();
            m_steps.clear();
            for (; !m_open_suites.empty(); m_open_suites.pop_back())
                notify_observers([&](test_observer& to) { to.test_unit_finish(*m_open_suites.back(), 0); });
            throw test_aborted();
        }
    }
}

bool isolated_walk::write_step(run_step& step)
{
    switch (step.kind) {
        case run_step::suite_start:
            m_open_suites.push_back(step.unit);
            notify_observers([&](test_observer& to) { to.test_unit_start(*step.unit); });
            return true;
        case run_step::suite_finish:
            m_open_suites.pop_back();
            notify_observers([&](test_observer& to) { to.test_unit_finish(*step.unit, 0); });
            return true;
        case run_step::skipped:
            notify_observers([&](test_observer& to) { to.test_unit_skipped(*step.unit); });
            return true;
        case run_step::test_case_run: break;
    }
    test_case const& tc = static_cast<test_case const&>(*step.unit);
    case_process& process = *step.process;
    if (!step.replay)
        step.replay.reset(new case_replay(tc));
    if (!process.started()) {
        step.replay->end_early("the test case's process could not be started: " + process.failure(), 0, 0);
        return true;
    }
    step.replay->replay(process.sent(), process.read_offset());
    process.forget_read();
    if (!process.ended())
        return false;
    if (!step.replay->done())
        step.replay->end_early("the test case's process ended: " + process.how_it_ended(), process.processor_time_us(),
                               process.passes_counted(), process.junit_error_type());
    return true;
}

} // namespace

void check_fork_is_safe()
{
    std::size_t const threads = running_threads();
    if (threads > 1)
        throw usage_error("--isolate and --jobs fork a process for each test case, which is not safe while the "
                          "program runs " +
                          std::to_string(threads) + " threads");
}

void run_isolated(unit_id id)
{
    check_fork_is_safe();
    // One case at a time, the process waits for each; with more, the cases
    // it forks would start on its processor.
    std::optional<forking_processor> keep_to_one;
    if (runtime_config::jobs() == 1)
        keep_to_one.emplace();
    isolated_walk walk(runtime_config::jobs());
    traverse_test_tree(id, walk);
    walk.finish();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
