// Death checks against statements and test code that work against them.
// argv[1] is the group of cases: "closing", statements that close the
// descriptors they inherited; "patterns", patterns std::regex does not
// take; "search_time", a search of standard error that backtracks past
// the case's time limit; "search_stack", one that overflows the search's
// stack; "writers", statements that end only once nothing else holds
// their standard error open; "orphans", a check whose parent is killed;
// "sigchld_ignored" and "sigchld_handled", checks under a global fixture
// that ignores SIGCHLD or reaps children in a handler of its own.
#include <quort/test/framework.hpp>
#include <quort/test/registration.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "../../support/case_table.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quort::unit_test;
using quort_tests::case_row;

namespace {

void close_from(int first)
{
    for (int fd = first; fd < 1024; ++fd)
        close(fd);
}

void close_from_3() { close_from(3); }
void close_all() { close_from(0); }

[[noreturn]] void close_all_then_exit()
{
    close_from(0);
    _exit(3);
}

[[noreturn]] void close_all_then_abort()
{
    close_from(0);
    std::abort();
}

void closing()
{
    QUORT_CHECK_EXIT(close_from_3(), 1);
    QUORT_CHECK_DEATH(close_from_3(), "");
    QUORT_CHECK_SIGNAL(close_all(), SIGABRT);
    QUORT_CHECK_EXIT(close_all_then_exit(), 3);
    QUORT_CHECK_DEATH(close_all_then_abort(), "^$");
}

void invalid_patterns()
{
    QUORT_CHECK_DEATH(std::abort(), "(");
    QUORT_CHECK_DEATH(std::abort(), "[a");
    QUORT_CHECK_DEATH(std::abort(), "a{1");
    QUORT_CHECK_DEATH(std::abort(), "a{2,1}");
    QUORT_CHECK_DEATH(std::abort(), "[b-a]");
    QUORT_CHECK_DEATH(std::abort(), "\\");
    QUORT_CHECK_DEATH(std::abort(), "(a)\\2");
    QUORT_WARN_DEATH(std::abort(), "(");
}

void invalid_pattern_required()
{
    QUORT_REQUIRE_DEATH(std::abort(), "a)");
    QUORT_ERROR("not reached");
}

[[noreturn]] void abort_after(char const* text)
{
    std::fputs(text, stderr);
    std::abort();
}

// "(a*)*b" tries every way of splitting the a's before it fails.
void backtracking() { QUORT_CHECK_DEATH(abort_after("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), "(a*)*b"); }

void after_the_time_out() { QUORT_CHECK_EXIT(_exit(3), 3); }

// The matcher recurses once for each a it takes.
[[noreturn]] void abort_after_a_mebibyte()
{
    std::string const as(std::size_t(1) << 20, 'a');
    std::fwrite(as.data(), 1, as.size(), stderr);
    std::abort();
}

void deep_search() { QUORT_CHECK_DEATH(abort_after_a_mebibyte(), "a*c"); }

// The search's process has the stack of this one: 8 MiB at most, as a
// stock system gives, however much more this run was allowed.
void limit_the_stack()
{
    rlimit stack;
    if (getrlimit(RLIMIT_STACK, &stack) == 0 && (stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur > (8u << 20))) {
        stack.rlim_cur = 8u << 20;
        setrlimit(RLIMIT_STACK, &stack);
    }
}

// Closes every writer of its standard error, then waits on the read end it
// inherited until no process holds a writer, and exits with 3: a parent
// that kept its own writer open would keep it waiting.
[[noreturn]] void exit_once_the_only_writer()
{
    struct stat error_pipe;
    if (fstat(STDERR_FILENO, &error_pipe) != 0 || !S_ISFIFO(error_pipe.st_mode))
        _exit(4);
    int reader = -1;
    for (int fd = 0; fd < 1024; ++fd) {
        struct stat s;
        if (fd == STDERR_FILENO || fstat(fd, &s) != 0 || s.st_dev != error_pipe.st_dev || s.st_ino != error_pipe.st_ino)
            continue;
        if ((fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
            reader = fd;
        else
            close(fd);
    }
    close(STDERR_FILENO);
    if (reader < 0)
        _exit(5);
    char c;
    while (read(reader, &c, 1) > 0 || errno == EINTR) {
    }
    _exit(3);
}

void twenty_exits()
{
    for (int i = 0; i < 20; ++i)
        QUORT_CHECK_EXIT(exit_once_the_only_writer(), 3);
}

// Where the statement's process tells its pid, and holds a writer until it
// ends.
int s_orphan_writer = -1;

[[noreturn]] void kill_parent_then_wait()
{
    pid_t const self = getpid();
    if (write(s_orphan_writer, &self, sizeof self) != sizeof self)
        _exit(1);
    kill(getppid(), SIGKILL);
    for (;;)
        pause();
}

// A process of the case's own makes the check, and the statement kills it:
// the statement's process must end with it.
void parent_killed()
{
    int fds[2];
    QUORT_REQUIRE(pipe(fds) == 0);
    s_orphan_writer = fds[1];
    std::cout.flush();
    std::fflush(nullptr);
    pid_t const checker = fork();
    QUORT_REQUIRE(checker >= 0);
    if (checker == 0) {
        close(fds[0]);
        QUORT_CHECK_EXIT(kill_parent_then_wait(), 0);
        _exit(1);
    }
    close(fds[1]);
    int status = 0;
    QUORT_CHECK(waitpid(checker, &status, 0) == checker && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    pid_t orphan = 0;
    QUORT_REQUIRE(read(fds[0], &orphan, sizeof orphan) == sizeof orphan);
    pollfd p{fds[0], POLLIN, 0};
    char c;
    bool const ended = poll(&p, 1, 20000) == 1 && read(fds[0], &c, 1) == 0;
    if (!ended)
        kill(orphan, SIGKILL);
    QUORT_CHECK_MESSAGE(ended, "the statement's process outlived the process that made the check");
    close(fds[0]);
}

// SIGCHLD as the global fixture leaves it for the run, and the children its
// handler reaped.
enum class child_signal { unchanged, ignored, handled };
child_signal s_child_signal = child_signal::unchanged;
pid_t volatile s_last_reaped = 0;

extern "C" void reap_children(int)
{
    int const saved = errno;
    pid_t pid;
    while ((pid = waitpid(-1, nullptr, WNOHANG)) > 0)
        s_last_reaped = pid;
    errno = saved;
}

struct child_signal_fixture {
    child_signal_fixture()
    {
        if (s_child_signal == child_signal::ignored)
            std::signal(SIGCHLD, SIG_IGN);
        else if (s_child_signal == child_signal::handled)
            std::signal(SIGCHLD, &reap_children);
    }
};

void the_three_forms()
{
    QUORT_CHECK_EXIT(std::exit(3), 3);
    QUORT_CHECK_SIGNAL(std::abort(), SIGABRT);
    QUORT_CHECK_DEATH(abort_after("gone"), "gone");
}

// A child of the case's own, which ends while a check waits: it waits for
// a byte on go, and the statement waits until it is a zombie, which only
// a wait for it reaps.
int s_go = -1;
pid_t s_own = 0;

bool ended_unreaped(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    int const fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    char text[512];
    ssize_t const got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0)
        return false;
    text[got] = '\0';
    char const* const name_end = std::strrchr(text, ')');
    return name_end && name_end[1] == ' ' && name_end[2] == 'Z';
}

[[noreturn]] void release_own_child()
{
    if (write(s_go, "x", 1) != 1)
        _exit(1);
    while (!ended_unreaped(s_own))
        poll(nullptr, 0, 1);
    _exit(3);
}

void own_child_ends_meanwhile()
{
    int go[2];
    QUORT_REQUIRE(pipe(go) == 0);
    std::cout.flush();
    std::fflush(nullptr);
    pid_t const own = fork();
    QUORT_REQUIRE(own >= 0);
    if (own == 0) {
        close(go[1]);
        char c;
        while (read(go[0], &c, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }
    close(go[0]);
    s_go = go[1];
    s_own = own;
    QUORT_CHECK_EXIT(release_own_child(), 3);
    close(go[1]);
    if (s_child_signal == child_signal::ignored)
        QUORT_CHECK_MESSAGE(waitpid(own, nullptr, WNOHANG) < 0 && errno == ECHILD, "reaped as SIG_IGN has it");
    else
        QUORT_CHECK_MESSAGE(s_last_reaped == own, "reaped by the handler");
}

} // namespace

QUORT_GLOBAL_FIXTURE(child_signal_fixture);

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    if (argc < 2)
        return nullptr;
    std::string const group = argv[1];

    static case_row const closing_cases[] = {{"closing", &closing, 0}};
    static case_row const pattern_cases[] = {{"invalid_patterns", &invalid_patterns, 0},
                                             {"invalid_pattern_required", &invalid_pattern_required, 0}};
    static case_row const search_time_cases[] = {{"backtracking", &backtracking, 1},
                                                 {"after_the_time_out", &after_the_time_out, 0}};
    static case_row const search_stack_cases[] = {{"deep_search", &deep_search, 0}};
    static case_row const writer_cases[] = {{"twenty_exits", &twenty_exits, 10}};
    static case_row const orphan_cases[] = {{"parent_killed", &parent_killed, 0}};
    static case_row const child_signal_cases[] = {{"the_three_forms", &the_three_forms, 0},
                                                  {"own_child_ends_meanwhile", &own_child_ends_meanwhile, 0}};

    test_suite* const master = new test_suite("Hostile death checks");
    if (group == "closing")
        add_cases(master, std::begin(closing_cases), std::end(closing_cases));
    else if (group == "patterns")
        add_cases(master, std::begin(pattern_cases), std::end(pattern_cases));
    else if (group == "search_time")
        add_cases(master, std::begin(search_time_cases), std::end(search_time_cases));
    else if (group == "search_stack") {
        limit_the_stack();
        add_cases(master, std::begin(search_stack_cases), std::end(search_stack_cases));
    } else if (group == "writers")
        add_cases(master, std::begin(writer_cases), std::end(writer_cases));
    else if (group == "orphans")
        add_cases(master, std::begin(orphan_cases), std::end(orphan_cases));
    else if (group == "sigchld_ignored" || group == "sigchld_handled") {
        s_child_signal = group == "sigchld_ignored" ? child_signal::ignored : child_signal::handled;
        add_cases(master, std::begin(child_signal_cases), std::end(child_signal_cases));
    }
    return master;
}
