#include "detail/junit_report.hpp"

#include "detail/byte_sink.hpp"
#include "detail/first_use.hpp"
#include "detail/junit_document.hpp"
#include "detail/log_recorder.hpp"
#include "detail/signal_handler.hpp"

#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

std::uint64_t monotonic_us()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

// Local time without a zone, the form JUnit readers expect.
std::string local_timestamp()
{
    std::time_t const now = std::time(nullptr);
    std::tm parts;
    char text[32] = "";
    if (localtime_r(&now, &parts))
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    return text;
}

std::string host_name()
{
    char name[256] = "";
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

const_string error_code_name(execution_exception::error_code code)
{
    switch (code) {
    case execution_exception::ec_no_error: return "no_error";
    case execution_exception::ec_error: return "error";
    case execution_exception::ec_cpp_exception: return "cpp_exception";
    case execution_exception::ec_system_error: return "system_error";
    case execution_exception::ec_timeout: return "timeout";
    case execution_exception::ec_fatal_error: return "fatal_error";
    case execution_exception::ec_system_fatal_error: return "system_fatal_error";
    }
    return "error";
}

// A name inside a suite path: the characters that the path and the
// selection of tests give a meaning get a backslash before them.
void append_path_name(std::string& path, const_string name)
{
    for (char const c : name) {
        switch (c) {
        case '/':
        case ',':
        case '*':
        case '?':
        case '!':
        case '@':
        case '\\': path += '\\'; break;
        default: break;
        }
        path += c;
    }
}

std::string plural(counter_type n, char const* word)
{
    return std::to_string(n) + ' ' + word + (n == 1 ? "" : "s");
}

// The parent of every unit and the children of every suite, in the order of
// the walk. The run itself names a case's suite; this serves the units it
// does not enter: the contents of a skipped suite, and the path of a suite.
struct tree_node {
    unit_id parent = invalid_unit_id;
    std::vector<unit_id> children;
};

using tree_map = std::unordered_map<unit_id, tree_node>;

class tree_map_builder : public test_tree_visitor {
public:
    explicit tree_map_builder(tree_map& nodes) : m_nodes(nodes) {}

    void visit(test_case const& tc) override { add(tc.id); }
    bool test_suite_start(test_suite const& ts) override
    {
        add(ts.id);
        m_entered.push_back(ts.id);
        return true;
    }
    void test_suite_finish(test_suite const&) override { m_entered.pop_back(); }

private:
    void add(unit_id id)
    {
        if (m_entered.empty()) {
            m_nodes[id];
            return;
        }
        m_nodes[id].parent = m_entered.back();
        m_nodes[m_entered.back()].children.push_back(id);
    }

    tree_map& m_nodes;
    std::vector<unit_id> m_entered;
};

class junit_report_t;

// Files the log's entries with the running case, rendered as the
// human-readable log writes them: failures into the case's body, messages
// and warnings into its output. Outside any case it records nothing, and so
// renders nothing that needs a current case.
class junit_entry_recorder final : public output::compiler_log_formatter {
public:
    explicit junit_entry_recorder(junit_report_t& report) : m_report(report) {}

    std::ostream& stream() { return m_text; }

    void log_exception(std::ostream& out, log_checkpoint_data const& checkpoint, const_string explanation) override;
    void log_entry_start(std::ostream& out, log_entry_data const& entry, log_entry_types kind) override;
    void log_entry_value(std::ostream& out, const_string value) override;
    void log_entry_finish(std::ostream& out) override;

private:
    std::string take_text();

    junit_report_t& m_report;
    std::ostringstream m_text;
    std::string m_values;
    log_entry_types m_kind = et_message;
    bool m_recording = false;
};

class junit_report_t final : public test_observer {
public:
    junit_report_t() : m_recorder(*this) {}
    junit_report_t(junit_report_t const&) = delete;
    junit_report_t& operator=(junit_report_t const&) = delete;

    void start(const_string path);
    bool lost() const { return m_lost; }

    void test_start(counter_type) override;
    void test_finish() override;
    void test_aborted() override {}
    void test_unit_start(test_unit const& tu) override;
    void test_unit_finish(test_unit const& tu, unsigned long) override;
    void test_unit_skipped(test_unit const& tu) override;
    void test_unit_aborted(test_unit const&) override {}
    void assertion_result(bool) override {}
    void exception_caught(execution_exception const& ex) override;

    bool case_running() const { return !m_running.empty(); }
    void record_entry(unit_test_log_formatter::log_entry_types kind, std::string const& values,
                      std::string const& text);
    void record_exception(std::string const& text);

    // From the handler of a fatal signal that nothing else caught.
    void write_after_signal(int sig);
    struct sigaction const& previous_action(std::size_t i) const { return m_previous_actions[i]; }

private:
    struct entered_suite {
        unit_id id;
        std::string timestamp;
    };
    struct running_case {
        std::size_t suite;
        std::size_t index;
    };

    junit_case& running() { return m_run.suites[m_running.back().suite].cases[m_running.back().index]; }
    unit_id parent_of(test_unit const& tu) const;
    std::size_t suite_for(unit_id suite_id);
    void add_skipped(unit_id case_id, unit_id suite_id, std::string const& why);
    void add_skipped_subtree(unit_id suite_id, std::string const& why);
    std::string skip_reason(test_unit const& tu) const;
    std::string path_of(unit_id suite_id, bool dotted) const;
    bool write_file(junit_interruption const* interruption);

    void install_signal_actions();
    void restore_signal_actions();

    std::string m_path;
    std::string m_temp_path;
    bool m_lost = false;
    unsigned m_runs = 0;
    std::uint64_t m_run_start_us = 0;
    junit_run m_run;
    tree_map m_tree;
    std::unordered_map<unit_id, std::size_t> m_suite_index;
    std::vector<entered_suite> m_entered;
    std::vector<running_case> m_running;
    junit_entry_recorder m_recorder;

    struct sigaction m_previous_actions[detail::fatal_signal_count];
    bool m_stack_installed = false;
    stack_t m_previous_stack;
};

first_use<junit_report_t> s_junit_state;

void write_report_on_signal(int sig, siginfo_t* info, void*);

// The report a fatal signal writes; set while a run is recorded.
junit_report_t* volatile s_signalled_report = nullptr;

//____________________________________________________________________________
// Recorder

void junit_entry_recorder::log_exception(std::ostream& out, log_checkpoint_data const& checkpoint,
                                         const_string explanation)
{
    if (!m_report.case_running())
        return;
    compiler_log_formatter::log_exception(out, checkpoint, explanation);
    m_report.record_exception(take_text());
}

void junit_entry_recorder::log_entry_start(std::ostream& out, log_entry_data const& entry, log_entry_types kind)
{
    m_recording = m_report.case_running();
    if (!m_recording)
        return;
    m_kind = kind;
    m_values.clear();
    compiler_log_formatter::log_entry_start(out, entry, kind);
}

void junit_entry_recorder::log_entry_value(std::ostream& out, const_string value)
{
    if (!m_recording)
        return;
    compiler_log_formatter::log_entry_value(out, value);
    m_values.append(value.begin(), value.size());
}

void junit_entry_recorder::log_entry_finish(std::ostream& out)
{
    if (!m_recording)
        return;
    m_recording = false;
    compiler_log_formatter::log_entry_finish(out);
    m_report.record_entry(m_kind, m_values, take_text());
}

std::string junit_entry_recorder::take_text()
{
    std::string text = m_text.str();
    m_text.str(std::string());
    return text;
}

//____________________________________________________________________________
// Observer

void junit_report_t::start(const_string path)
{
    m_path.assign(path.begin(), path.size());
    m_temp_path = m_path + ".tmp" + std::to_string(getpid());
    set_log_recorder(&m_recorder, &m_recorder.stream(), ll_message);
}

void junit_report_t::test_start(counter_type)
{
    // A run started from inside a test case blends into the file of the
    // outermost one.
    if (m_runs++ != 0)
        return;

    m_run = junit_run();
    m_tree.clear();
    m_suite_index.clear();
    m_entered.clear();
    m_running.clear();

    test_suite const& master = framework::master_test_suite();
    m_run.name = master.name;
    m_run.hostname = host_name();
    m_run_start_us = monotonic_us();
    // The run has not seeded the random order yet, so walking the tree here
    // does not change the order in which it runs.
    tree_map_builder builder(m_tree);
    traverse_test_tree(master, builder);

    install_signal_actions();
}

void junit_report_t::test_finish()
{
    if (m_runs == 0 || --m_runs != 0)
        return;
    restore_signal_actions();
    m_run.time_us = monotonic_us() - m_run_start_us;
    m_lost = !write_file(nullptr);
}

void junit_report_t::test_unit_start(test_unit const& tu)
{
    // Units made while the run goes on are not in the map yet.
    unit_id const parent = parent_of(tu);
    if (!m_tree.count(tu.id) && parent != invalid_unit_id) {
        m_tree[tu.id].parent = parent;
        m_tree[parent].children.push_back(tu.id);
    }

    if (tu.type == suite_unit) {
        m_entered.push_back({tu.id, local_timestamp()});
        return;
    }

    std::size_t const suite = suite_for(parent);
    junit_case started;
    started.name = tu.name;
    started.start_us = monotonic_us();
    m_run.suites[suite].cases.push_back(std::move(started));
    m_running.push_back({suite, m_run.suites[suite].cases.size() - 1});
}

void junit_report_t::test_unit_finish(test_unit const& tu, unsigned long)
{
    if (tu.type == suite_unit) {
        if (!m_entered.empty() && m_entered.back().id == tu.id)
            m_entered.pop_back();
        return;
    }
    if (m_running.empty())
        return;

    junit_case& tc = running();
    m_running.pop_back();
    tc.time_us = monotonic_us() - tc.start_us;

    test_results const& r = results_collector.results(tu.id);
    if (r.passed()) {
        tc.result = junit_case::passed;
        tc.message.clear();
        tc.body.clear();
    } else if (!tc.type.empty()) {
        tc.result = junit_case::error;
    } else {
        tc.result = junit_case::failed;
        if (tc.message.empty())
            tc.message = r.assertions_failed != 0 ? plural(r.assertions_failed, "assertion") + " failed"
                                                  : std::string("aborted");
    }
}

void junit_report_t::test_unit_skipped(test_unit const& tu)
{
    std::string const why = skip_reason(tu);
    if (tu.type == suite_unit)
        add_skipped_subtree(tu.id, "suite \"" + path_of(tu.id, false) + "\" is skipped: " + why);
    else
        add_skipped(tu.id, parent_of(tu), why);
}

void junit_report_t::exception_caught(execution_exception const& ex)
{
    if (m_running.empty())
        return;
    junit_case& tc = running();
    tc.message.assign(ex.what().begin(), ex.what().size());
    const_string const type = error_code_name(ex.code());
    tc.type.assign(type.begin(), type.size());
}

void junit_report_t::record_entry(unit_test_log_formatter::log_entry_types kind, std::string const& values,
                                  std::string const& text)
{
    if (m_running.empty())
        return;
    junit_case& tc = running();
    if (kind == unit_test_log_formatter::et_error || kind == unit_test_log_formatter::et_fatal_error) {
        // An exception's text takes the message once it comes.
        if (tc.message.empty())
            tc.message = values;
        tc.body += text;
    } else {
        tc.output += text;
    }
}

void junit_report_t::record_exception(std::string const& text)
{
    if (!m_running.empty())
        running().body += text;
}

unit_id junit_report_t::parent_of(test_unit const& tu) const
{
    if (!m_entered.empty())
        return m_entered.back().id;
    auto const found = m_tree.find(tu.id);
    return found == m_tree.end() ? invalid_unit_id : found->second.parent;
}

std::size_t junit_report_t::suite_for(unit_id suite_id)
{
    auto const found = m_suite_index.find(suite_id);
    if (found != m_suite_index.end())
        return found->second;

    junit_suite suite;
    suite.name = path_of(suite_id, false);
    suite.classname = path_of(suite_id, true);
    for (entered_suite const& entered : m_entered)
        if (entered.id == suite_id)
            suite.timestamp = entered.timestamp;
    if (suite.timestamp.empty())
        suite.timestamp = local_timestamp();

    m_run.suites.push_back(std::move(suite));
    m_suite_index.emplace(suite_id, m_run.suites.size() - 1);
    return m_run.suites.size() - 1;
}

void junit_report_t::add_skipped(unit_id case_id, unit_id suite_id, std::string const& why)
{
    junit_case skipped;
    skipped.name = framework::get<test_case>(case_id).name;
    skipped.result = junit_case::skipped;
    skipped.message = why;
    m_run.suites[suite_for(suite_id)].cases.push_back(std::move(skipped));
}

void junit_report_t::add_skipped_subtree(unit_id suite_id, std::string const& why)
{
    // A stack of its own, as trees may be deeper than the call stack allows.
    std::vector<unit_id> pending{suite_id};
    while (!pending.empty()) {
        unit_id const id = pending.back();
        pending.pop_back();
        auto const found = m_tree.find(id);
        if (found == m_tree.end())
            continue;
        std::vector<unit_id> const& children = found->second.children;
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (framework::get(*child, any_unit).type == case_unit)
                add_skipped(*child, id, why);
            else
                pending.push_back(*child);
        }
    }
}

std::string junit_report_t::skip_reason(test_unit const& tu) const
{
    for (unit_id const id : tu.dependencies()) {
        if (!results_collector.results(id).passed())
            return "dependency \"" + path_of(id, false) + "\" did not pass";
    }
    return "a dependency did not pass";
}

// The names from below the master suite down to the unit, joined by '/'
// with the path escapes, or by '.' as they are; the master suite's own name
// for the master suite.
std::string junit_report_t::path_of(unit_id id, bool dotted) const
{
    unit_id const master = framework::master_test_suite().id;
    if (id == master || id == invalid_unit_id)
        return framework::master_test_suite().name;

    std::vector<unit_id> chain;
    for (unit_id at = id; at != invalid_unit_id && at != master;) {
        chain.push_back(at);
        auto const found = m_tree.find(at);
        at = found == m_tree.end() ? invalid_unit_id : found->second.parent;
    }

    std::string path;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        if (!path.empty())
            path += dotted ? '.' : '/';
        std::string const& name = framework::get(*at, any_unit).name;
        if (dotted)
            path += name;
        else
            append_path_name(path, name);
    }
    return path;
}

//____________________________________________________________________________
// The file

// Only calls that are safe in a signal handler: the messages are composed
// with the sink rather than a stream.
void report_unwritable(std::string const& path, int error, char const* reason)
{
    fd_sink err(STDERR_FILENO);
    err.put("Quort.Test: cannot write the JUnit file \"");
    err.put(path);
    err.put("\": ");
    if (reason) {
        err.put(reason);
    } else {
        err.put("error ");
        err.put_number(static_cast<std::uint64_t>(error));
    }
    err.put('\n');
    err.flush();
}

// Written whole to a file beside the path and then renamed over it, so that
// a reader finds the old file or the new one, never a part. Only calls that
// are safe in a signal handler, apart from the message text of a failure,
// which a handler leaves out.
bool junit_report_t::write_file(junit_interruption const* interruption)
{
    unlink(m_temp_path.c_str());
    int const fd = open(m_temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        fd_sink out(fd);
        write_junit_document(out, m_run, interruption);
        if (!out.flush())
            error = out.error();
        if (close(fd) != 0 && error == 0)
            error = errno;
        if (error == 0 && rename(m_temp_path.c_str(), m_path.c_str()) != 0)
            error = errno;
        if (error != 0)
            unlink(m_temp_path.c_str());
    }
    if (error != 0)
        report_unwritable(m_path, error, interruption ? nullptr : std::strerror(error));
    return error == 0;
}

void junit_report_t::write_after_signal(int sig)
{
    detail::unix_signal_exception const failure = detail::signal_failure(sig);
    std::uint64_t const now = monotonic_us();
    junit_interruption const interruption = {failure.message, error_code_name(failure.code), now};
    m_run.time_us = now - m_run_start_us;
    write_file(&interruption);
}

//____________________________________________________________________________
// Fatal signals that nothing else catches

void write_report_on_signal(int sig, siginfo_t* info, void*)
{
    int const saved_errno = errno;

    // Once: a fault while writing ends the program with the second signal.
    static volatile sig_atomic_t s_written = 0;
    junit_report_t* const report = s_signalled_report;
    if (report && !s_written) {
        s_written = 1;
        report->write_after_signal(sig);
    }

    // The action in force before takes over. A fault happens again when the
    // handler returns and meets it with its own context; a signal that was
    // sent, or a trap that does not repeat, is sent again and delivered
    // once this handler returns.
    struct sigaction previous;
    sigemptyset(&previous.sa_mask);
    previous.sa_flags = 0;
    previous.sa_handler = SIG_DFL;
    if (report)
        for (std::size_t i = 0; i < detail::fatal_signal_count; ++i)
            if (detail::fatal_signals[i] == sig)
                previous = report->previous_action(i);
    sigaction(sig, &previous, nullptr);

    bool const repeats = info && info->si_code > 0 && sig != SIGTRAP && sig != SIGABRT;
    if (!repeats)
        raise(sig);
    errno = saved_errno;
}

// While a run is recorded, a fatal signal that no monitored call catches
// writes the file before the program ends. Such a signal may come from a
// stack overflow, so the action runs on the alternate stack.
void junit_report_t::install_signal_actions()
{
    struct sigaction action;
    action.sa_sigaction = &write_report_on_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);

    m_stack_installed = sigaltstack(&detail::alternate_signal_stack(), &m_previous_stack) == 0;
    for (std::size_t i = 0; i < detail::fatal_signal_count; ++i)
        sigaction(detail::fatal_signals[i], &action, &m_previous_actions[i]);
    s_signalled_report = this;
}

void junit_report_t::restore_signal_actions()
{
    s_signalled_report = nullptr;
    for (std::size_t i = 0; i < detail::fatal_signal_count; ++i)
        sigaction(detail::fatal_signals[i], &m_previous_actions[i], nullptr);
    if (m_stack_installed)
        sigaltstack(&m_previous_stack, nullptr);
}

} // namespace

void start_junit_report(const_string path)
{
    junit_report_t& report = s_junit_state.get();
    report.start(path);
    framework::register_observer(report);
}

bool junit_report_lost() { return s_junit_state.get().lost(); }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
