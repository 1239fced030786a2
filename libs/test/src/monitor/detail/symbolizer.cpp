/*
 * Finds an address-to-line tool and questions it through a child process. symbolize writes the
 * offsets as hex lines, starts the tool on one end of a socket pair, and lets exchange send and
 * receive on the other end until the tool closes its output or the deadline passes. The child is
 * then reaped, and its output is parsed only if both the exchange and the exit succeeded. Failure
 * at any step gives an empty result, so a caller never sees a partial list.
 */
#include "monitor/detail/symbolizer.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quort {
namespace detail {

namespace {

// Past this much output the tool is taken as out of control.
constexpr std::size_t max_output = 1024 * 1024;

std::string find_on(std::string const& search_path, char const* name)
{
    // Tries the entries in order: "/usr/bin::/bin" gives /usr/bin, the working directory, then
    // /bin. A trailing colon also yields a last empty entry, because the loop ends only after
    // testing the entry that reaches the end of the string.
    std::size_t start = 0;
    for (;;) {
        std::size_t end = search_path.find(':', start);
        if (end == std::string::npos)
            end = search_path.size();
        // An empty entry is the working directory, as for the shell.
        std::string const dir = end == start ? std::string(".") : search_path.substr(start, end - start);
        std::string const candidate = dir + '/' + name;
        struct stat st;
        // The regular file test is needed because a directory can pass the X_OK check too, where
        // it means permission to search.
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (end == search_path.size())
            return std::string();
        start = end + 1;
    }
}

bool is_llvm_symbolizer(std::string const& path)
{
    std::size_t const slash = path.rfind('/');
    return path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "llvm-symbolizer") == 0;
}

// Both ask for the address, the function's linkage name (demangled here,
// the same for both tools) and the innermost source line of each offset.
std::vector<std::string> arguments_for(std::string const& symbolizer, std::string const& module)
{
    // The GNU style keeps to three lines per address; the tool's default style adds a column
    // number and a blank line, which read_symbolizer_output would refuse.
    if (is_llvm_symbolizer(symbolizer))
        return {symbolizer,     "--obj=" + module, "--output-style=GNU", "--addresses", "--functions=linkage",
                "--no-inlines", "--no-demangle"};
    return {symbolizer, "-a", "-f", "-e", module};
}

// Sends the whole input, then reads until the tool closes its output. False
// past the deadline or on any failure. The socket does not raise SIGPIPE,
// whenever the tool stops reading.
bool exchange(int fd, std::string const& input, std::string& output, std::chrono::steady_clock::time_point deadline)
{
    // Sending and receiving share one loop, so a tool that answers before it has read all its
    // input cannot block both sides on full buffers.
    std::size_t sent = 0;
    char buffer[4096];
    for (;;) {
        auto const left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return false;
        // POLLOUT is asked for only while input remains; an idle socket is nearly always writable,
        // and poll would return at once each time.
        pollfd watched{fd, static_cast<short>(POLLIN | (sent < input.size() ? POLLOUT : 0)), 0};
        // The cast rounds down, so 0.4 ms left would become a wait of 0 and the loop would spin;
        // the extra millisecond prevents that.
        auto const wait = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
        int const ready = poll(&watched, 1, static_cast<int>(wait));
        if (ready < 0 && errno != EINTR)
            return false;
        // A timeout or an interrupted wait goes back to the deadline check, which decides whether
        // to go on.
        if (ready <= 0)
            continue;
        if (watched.revents & POLLOUT) {
            ssize_t const put = send(fd, input.data() + sent, input.size() - sent, MSG_NOSIGNAL);
            if (put < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            // Closing only the sending side tells the tool that no more offsets follow, while its
            // answers can still arrive. Without it, the tool would wait for more input and keep
            // its output open.
            if (put > 0 && (sent += static_cast<std::size_t>(put)) == input.size())
                shutdown(fd, SHUT_WR);
        }
        if (watched.revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t const got = recv(fd, buffer, sizeof buffer, 0);
            // An end of output before all input was sent means the tool stopped early, which
            // counts as failure.
            if (got == 0)
                return sent == input.size();
            if (got < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (got > 0)
                output.append(buffer, static_cast<std::size_t>(got));
            if (output.size() > max_output)
                return false;
        }
    }
}

// Starts the tool with one end of the socket as its standard input and
// output, and its standard error on /dev/null; -1 when it cannot start.
pid_t start(std::vector<std::string> const& arguments, int tool_end)
{
    std::vector<char*> argv;
    for (std::string const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The pointers refer to the strings in arguments, which must stay unchanged until posix_spawn
    // returns.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves the copies open across exec, although the socket itself is close-on-exec.
    posix_spawn_file_actions_adddup2(&actions, tool_end, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, tool_end, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The signals the monitor blocks meanwhile are no business of the tool's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    int const failed = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns an error number and leaves pid unspecified on failure. A tool that
    // cannot be executed may also show up as a child that exits with status 127, which symbolize
    // rejects.
    return failed ? -1 : pid;
}

symbolized_address answer_of(std::string const& function, std::string location)
{
    symbolized_address answer;
    if (function != "??")
        answer.function = function;
    std::size_t const discriminator = location.find(" (discriminator ");
    if (discriminator != std::string::npos)
        location.erase(discriminator);
    // The last colon is the separator, so colons within the path stay in the file name.
    std::size_t const colon = location.rfind(':');
    std::string const file = location.substr(0, colon);
    if (colon == std::string::npos || file.empty() || file == "??")
        return answer;
    answer.file = file;
    std::string const line = location.substr(colon + 1);
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos && line.size() < 10)
        answer.line = static_cast<unsigned>(std::stoul(line));
    return answer;
}

} // namespace

std::string find_symbolizer(char const* search_path)
{
    // An empty path must stop here, since find_on would take it as one empty entry and search the
    // working directory.
    if (!search_path || !*search_path)
        return std::string();
    std::string const path(search_path);
    // The whole path is searched for llvm-symbolizer first, so one in the last directory wins over
    // an addr2line in the first.
    std::string found = find_on(path, "llvm-symbolizer");
    return found.empty() ? find_on(path, "addr2line") : found;
}

std::vector<symbolized_address> read_symbolizer_output(std::string const& output)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < output.size();) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    std::vector<symbolized_address> answers;
    if (lines.size() % 3 != 0)
        return answers;
    for (std::size_t i = 0; i < lines.size(); i += 3) {
        // An address must open each group of three; one stray line would otherwise shift functions
        // and locations onto the wrong addresses.
        if (lines[i].compare(0, 2, "0x") != 0)
            return std::vector<symbolized_address>();
        answers.push_back(answer_of(lines[i + 1], lines[i + 2]));
    }
    return answers;
}

std::vector<symbolized_address> symbolize(std::string const& symbolizer, std::string const& module,
                                          std::vector<std::uintptr_t> const& offsets,
                                          std::chrono::steady_clock::time_point deadline)
{
    std::string input;
    for (std::uintptr_t const offset : offsets) {
        // Room for "0x", two digits per byte, the newline and the terminating null: 20 characters
        // for an 8-byte offset.
        char line[2 + 2 * sizeof offset + 2];
        std::snprintf(line, sizeof line, "0x%llx\n", static_cast<unsigned long long>(offset));
        input += line;
    }
    int ends[2];
    if (offsets.empty() || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return std::vector<symbolized_address>();
    pid_t const pid = start(arguments_for(symbolizer, module), ends[1]);
    // The parent's copy must be closed before the exchange, or recv would never report the end of
    // the tool's output.
    close(ends[1]);
    std::string output;
    bool finished = false;
    if (pid > 0) {
        // Non-blocking mode keeps a large send from waiting past the deadline. It applies to this
        // end alone, so the tool still sees ordinary blocking input and output.
        fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        finished = exchange(ends[0], input, output, deadline);
    }
    close(ends[0]);
    if (pid <= 0)
        return std::vector<symbolized_address>();
    // The kill comes before waitpid, which would otherwise wait for a tool that may never exit.
    if (!finished)
        kill(pid, SIGKILL);
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // With SIGCHLD ignored the tool is reaped unseen; its output tells then.
    bool const succeeded = waited < 0 ? errno == ECHILD : WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!finished || !succeeded)
        return std::vector<symbolized_address>();
    std::vector<symbolized_address> answers = read_symbolizer_output(output);
    // look_up_frames indexes the answers by offset position, so a list of any other length is
    // dropped whole.
    if (answers.size() != offsets.size())
        answers.clear();
    return answers;
}

} // namespace detail
} // namespace quort
