#include "checks/death_texts.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

using namespace quort::test_tools::tt_detail;

namespace {

struct excerpt_row {
    std::string standard_error;
    std::string excerpt;
};

} // namespace

// The first 200 bytes, escaped as check entries escape strings: the cut
// comes before the escaping, so an escape is never split and never counts
// for more than its byte.
TEST(death_texts, standard_error_excerpt)
{
    std::string const a200(200, 'a');
    excerpt_row const rows[] = {
        {"", ""},
        {"bad state: 42\n", "bad state: 42\n"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[1mred\t\r\n\x7f", "\\x1b[1mred\t\r\n\\x7f"},
        {a200 + "b", a200},
        {std::string(199, 'a') + "\x01" + "bc", std::string(199, 'a') + "\\x01"},
        {a200 + "\x01", a200},
    };
    for (excerpt_row const& row : rows)
        EXPECT_EQ(standard_error_excerpt(row.standard_error), row.excerpt) << row.standard_error;
}

// A signal without a name shows its number, in the check's description
// and in its failure.
TEST(death_texts, unnamed_signal)
{
    int const unnamed = SIGRTMIN + 1;
    std::string const number = std::to_string(unnamed);
    death_expectation const expected{dk_signal, unnamed, {}};
    EXPECT_EQ(death_description("f()", expected), "f() is ended by " + number);

    child_outcome ended;
    ended.end = child_outcome::signalled;
    ended.number = unnamed;
    EXPECT_EQ(death_failure(ended, death_expectation{dk_exit, 0, {}}, false, 60), "it was ended by " + number);
    EXPECT_EQ(death_failure(ended, expected, false, 60), "");
}

// Every signal that can end or stop a process goes by its name, in death
// checks and in what an isolated run says of a case's process.
TEST(death_texts, named_signals)
{
    struct named {
        int sig;
        char const* name;
    };
    named const rows[] = {
        {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"},     {SIGILL, "SIGILL"},
        {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},       {SIGFPE, "SIGFPE"},
        {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"}, {SIGSEGV, "SIGSEGV"},     {SIGUSR2, "SIGUSR2"},
        {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGTERM, "SIGTERM"},     {SIGCHLD, "SIGCHLD"},
        {SIGCONT, "SIGCONT"}, {SIGSTOP, "SIGSTOP"}, {SIGTSTP, "SIGTSTP"},     {SIGTTIN, "SIGTTIN"},
        {SIGTTOU, "SIGTTOU"}, {SIGURG, "SIGURG"},   {SIGXCPU, "SIGXCPU"},     {SIGXFSZ, "SIGXFSZ"},
        {SIGPROF, "SIGPROF"}, {SIGSYS, "SIGSYS"},   {SIGVTALRM, "SIGVTALRM"},
    };
    for (named const& row : rows)
        EXPECT_EQ(signal_text(row.sig), row.name) << row.sig;
}
