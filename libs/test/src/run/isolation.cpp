#include "run/isolation.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "foundation/clock.hpp"
#include "monitor/crash_stack.hpp"
#include "run/detail/case_process.hpp"
#include "run/detail/case_replay.hpp"
#include "run/detail/observer_list.hpp"
#include "run/detail/processor_pin.hpp"
#include "run/detail/test_case_run.hpp"
#include "run/fail_fast.hpp"
#include "run/detail/walk_signals.hpp"
#include "report/signal_safe_report.hpp"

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

#include <poll.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// One step of the run's order: a unit event, or a test case, whose
// process's events the observers have in turn.
struct run_step {
    enum step_kind { suite_start, suite_finish, skipped, test_case_run };

    run_step(step_kind k, test_unit const& tu) : kind(k), unit(&tu) {}

    step_kind kind;
    test_unit const* unit;
    // The process running the case; null once it is done with it or ended.
    case_process* runner = nullptr;
    // What the runner sent for the case once it was done or ended, and
    // how far the replay has read it.
    std::string sent;
    std::size_t read = 0;
    // How the runner ended before it was done with the case.
    std::optional<early_end> end;
    unsigned long processor_time_us = 0;
    counter_type passes_counted = 0;
    std::unique_ptr<case_replay> replay;
};

// The walk of an isolated run, in at most jobs workers, each running one
// case at a time. A test case is given out once the units it depends on
// are settled: to a worker with no case, else to a new worker, else to a
// worker with one, which runs it next. Under process_per_case each worker
// runs each case in a process it forks for it. The steps are written in
// order, each once those before it are, the first test case in the order
// as its process sends its events, the others once it comes to them.
// However a case's process ends, the run goes on with the next.
class isolated_walk final : public test_tree_visitor {
public:
    isolated_walk(unsigned int jobs, bool process_per_case)
        : m_jobs(std::max(jobs, 1u)),
          m_process_per_case(process_per_case)
    {}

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
        m_steps.emplace_back(kind, tu);
        write_out();
    }

    // A worker with no case takes it, else a new worker while there are
    // fewer than jobs, else a worker with one case, to run next; else the
    // walk waits for one. No case starts once --fail_fast has seen a failure.
    void start_case(test_case const& tc)
    {
        for (;;) {
            if (!cases_may_start()) {
                add_step(run_step::skipped, tc);
                return;
            }
            if (case_process* const worker = give(tc, 0)) {
                add_case(tc, worker, nullptr);
                return;
            }
            if (m_processes.size() < m_jobs) {
                std::unique_ptr<case_process> process(new case_process(tc, m_process_per_case));
                // The system may have room for it once another case has
                // ended.
                if (!process->started() && !m_processes.empty()) {
                    wait();
                    continue;
                }
                add_case(tc, process.get(), process->started() ? nullptr : &process->failure());
                if (process->started())
                    m_processes.push_back(std::move(process));
                return;
            }
            // Under --fail_fast a case waits for a free worker rather than
            // for the one it would follow, which might fail meanwhile.
            if (!runtime_config::fail_fast())
                if (case_process* const worker = give(tc, 1)) {
                    add_case(tc, worker, nullptr);
                    return;
                }
            wait();
        }
    }

    case_process* give(test_case const& tc, std::size_t outstanding)
    {
        for (std::unique_ptr<case_process>& process : m_processes)
            if (process->outstanding() == outstanding && process->give(tc))
                return process.get();
        return nullptr;
    }

    void add_case(test_case const& tc, case_process* runner, std::string const* failure)
    {
        m_steps.emplace_back(run_step::test_case_run, tc);
        if (failure) {
            early_end end;
            end.text = "the test case's process could not be started: " + *failure;
            m_steps.back().end = end;
        } else {
            m_steps.back().runner = runner;
        }
        write_out();
    }

    // What a process sent for its case, once it is done with it or ended.
    void collect(case_process& process);

    // Whether the units a unit depends on passed is known once they are
    // written.
    void await_dependencies(test_unit const& tu)
    {
        for (unit_id const id : tu.dependency_ids())
            while (m_settled.count(id) == 0 && !m_steps.empty())
                wait();
    }

    void wait();
    // The poll's time-out for the processes running, in milliseconds; -1
    // for none.
    int poll_timeout(std::uint64_t now) const;
    [[noreturn]] void stop_run(int sig);
    void write_out();
    // The steps that can be written now.
    bool write_step(run_step& step);

    unsigned int const m_jobs;
    bool const m_process_per_case;
    // Added at the back and written from the front, so that a process can
    // point at the step of its case.
    std::deque<run_step> m_steps;
    // The processes that have not ended, and those forked meanwhile for
    // the cases of a worker that ended before it started them.
    std::vector<std::unique_ptr<case_process>> m_processes;
    std::vector<std::unique_ptr<case_process>> m_fresh;
    std::vector<pollfd> m_poll;
    std::unordered_set<unit_id> m_settled;
};

// How long a case's process may be seen stopped before it is taken as
// stopped by itself rather than together with the program, whose own
// SIGCONT may reach the program's process first.
constexpr std::uint64_t stop_grace_us = 200000;

int isolated_walk::poll_timeout(std::uint64_t now) const
{
    int timeout = walk_signals::wake_fd() < 0 ? 100 : -1;
    auto const until = [&](std::uint64_t deadline) {
        auto const left = static_cast<int>(deadline > now ? (deadline - now + 999) / 1000 : 0);
        timeout = timeout < 0 ? left : std::min(timeout, left);
    };
    for (std::unique_ptr<case_process> const& process : m_processes) {
        // A process that forked one holding its pipe may end unseen
        // without a descriptor for its end: it is asked now and then.
        if (process->exit_fd() < 0)
            until(now + 100000);
        if (std::uint64_t const deadline = process->deadline_us())
            until(deadline);
        if (std::uint64_t const since = process->stopped_since_us())
            until(since + stop_grace_us);
    }
    return timeout;
}

void isolated_walk::wait()
{
    if (m_processes.empty()) {
        write_out();
        return;
    }
    m_poll.clear();
    for (std::unique_ptr<case_process> const& process : m_processes) {
        m_poll.push_back({process->pipe_fd(), POLLIN, 0});
        m_poll.push_back({process->exit_fd(), POLLIN, 0});
    }
    m_poll.push_back({walk_signals::wake_fd(), POLLIN, 0});
    int const ready = poll(m_poll.data(), m_poll.size(), poll_timeout(monotonic_us()));
    bool continued = false;
    // A signal that broke into the poll leaves no revents, and one that came
    // after it none either: everyone is asked.
    bool const signalled = walk_signals::take_wake_ups(continued) || ready <= 0;
    if (int const sig = walk_signals::stop_requested())
        stop_run(sig);
    std::uint64_t const now = monotonic_us();
    for (std::size_t i = 0; i < m_processes.size(); ++i) {
        case_process& process = *m_processes[i];
        bool const exit_seen = m_poll[2 * i + 1].revents != 0;
        if (signalled || exit_seen || m_poll[2 * i].revents != 0)
            process.poll_process(signalled || exit_seen);
        if (continued)
            process.restart_stop_grace(now);
        if (!process.ended() && process.busy()) {
            if (process.deadline_us() != 0 && now >= process.deadline_us())
                process.kill_for_time_limit();
            else if (process.stopped_since_us() != 0 && now >= process.stopped_since_us() + stop_grace_us)
                process.kill_for_stop();
        }
        collect(process);
    }
    m_processes.erase(std::remove_if(m_processes.begin(), m_processes.end(),
                                     [](std::unique_ptr<case_process> const& p) { return p->ended(); }),
                      m_processes.end());
    for (std::unique_ptr<case_process>& fresh : m_fresh)
        m_processes.push_back(std::move(fresh));
    m_fresh.clear();
    write_out();
}

void isolated_walk::collect(case_process& process)
{
    bool current = true;
    for (run_step& step : m_steps) {
        if (step.runner != &process)
            continue;
        if (process.take_finished(step.sent)) {
            step.runner = nullptr;
            continue;
        }
        if (!process.ended())
            return;
        step.runner = nullptr;
        if (current && process.busy()) {
            process.take_unread(step.sent);
            step.end = process.ending();
            step.processor_time_us = process.processor_time_us();
            step.passes_counted = process.passes_counted();
        } else {
            // Given to run next, it never started: a fresh worker runs it.
            std::unique_ptr<case_process> fresh(
                new case_process(static_cast<test_case const&>(*step.unit), m_process_per_case));
            if (fresh->started()) {
                step.runner = fresh.get();
                m_fresh.push_back(std::move(fresh));
            } else {
                early_end end;
                end.text = "the test case's process could not be started: " + fresh->failure();
                step.end = end;
            }
        }
        current = false;
    }
}

// As in a run in one process, the case being written is stopped and the
// run ends; those after it, started already, are not written.
void isolated_walk::stop_run(int sig)
{
    write_out();
    for (std::unique_ptr<case_process>& process : m_processes)
        process->end_now();
    if (m_steps.empty() || m_steps.front().kind != run_step::test_case_run)
        walk_signals::take_stop();
    run_step& step = m_steps.front();
    if (!step.replay)
        step.replay.reset(new case_replay(static_cast<test_case const&>(*step.unit)));
    if (step.runner)
        step.replay->replay(step.runner->sent(), step.runner->read_offset());
    else
        step.replay->replay(step.sent, step.read);
    step.replay->end_by_stop(sig);
}

void isolated_walk::write_out()
{
    while (!m_steps.empty() && write_step(m_steps.front())) {
        // A suite is settled once its finish is written, as its cases are.
        if (m_steps.front().kind != run_step::suite_start)
            m_settled.insert(m_steps.front().unit->id);
        m_steps.pop_front();
    }
}

bool isolated_walk::write_step(run_step& step)
{
    switch (step.kind) {
        case run_step::suite_start:
            notify_observers([&](test_observer& to) { to.test_unit_start(*step.unit); });
            return true;
        case run_step::suite_finish:
            notify_observers([&](test_observer& to) { to.test_unit_finish(*step.unit, 0); });
            return true;
        case run_step::skipped:
            notify_observers([&](test_observer& to) { to.test_unit_skipped(*step.unit); });
            return true;
        case run_step::test_case_run: break;
    }
    test_case const& tc = static_cast<test_case const&>(*step.unit);
    if (!step.replay) {
        step.replay.reset(new case_replay(tc));
        signal_safe_report_case_started(tc);
    }
    if (case_process* const runner = step.runner) {
        step.replay->replay(runner->sent(), runner->read_offset());
        runner->forget_read();
        return false;
    }
    step.replay->replay(step.sent, step.read);
    if (step.end && !step.replay->done())
        step.replay->end_early(*step.end, step.processor_time_us, step.passes_counted);
    signal_safe_report_case_finished(tc);
    return true;
}

} // namespace

void run_isolated(unit_id id)
{
    check_fork_is_safe();
    // Once here rather than in each case's process, where it would read the
    // unwinder's tables afresh every time.
    detail::prepare_crash_stack();
    // One case at a time, the process waits for each; with more, the cases
    // it forks would start on its processor.
    std::optional<current_processor_pin> keep_to_one;
    if (runtime_config::jobs() == 1)
        keep_to_one.emplace();
    walk_signals const signals;
    isolated_walk walk(runtime_config::jobs(), runtime_config::process_per_case());
    traverse_test_tree(id, walk);
    walk.finish();
    // A stop that came while no case was left to wait for.
    if (walk_signals::stop_requested() != 0)
        walk_signals::take_stop();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
