/*
 * Puts a JUnit document at a path: a regular file is replaced whole by rename, while a pipe or
 * device is written directly. set_path comes first, as it fixes both the final and the temporary
 * name; write_provisional may then leave a placeholder, rename_provisional rewrites it under
 * another name, and write replaces it with the results. Failures travel as errno values, with 0
 * for success.
 */
#include "junit/detail/file.hpp"

#include "foundation/byte_sink.hpp"
#include "junit/detail/error_kinds.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Through a sink rather than a stream, as a signal handler may call it.
void report_unwritable(std::string const& path, int error, bool in_signal_handler)
{
    fd_sink err(STDERR_FILENO);
    err.put("Quort.Test: cannot write the JUnit file \"");
    err.put(path);
    err.put("\": ");
    // strerror is not async-signal-safe, so a handler prints just the number, such as "error 28".
    if (in_signal_handler) {
        err.put("error ");
        err.put_number(static_cast<std::uint64_t>(error));
    } else {
        err.put(std::strerror(error));
    }
    err.put('\n');
    err.flush();
}

// The whole document to fd, then closed; the errno of what failed, or 0.
int write_to(int fd, junit_run const& run, junit_interruption const* interruption)
{
    fd_sink out(fd);
    write_junit_document(out, run, interruption);
    int error = out.flush() ? 0 : out.error();
    // close can report a write error of its own, but an earlier failure is the one kept.
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

// The process whose id a temporary file's name ends in has ended.
bool writer_has_ended(char const* digits)
{
    // Nine digits at most keep the value within a 32-bit pid_t; "12x" or an empty suffix is no
    // process id.
    if (*digits == '\0' || std::strspn(digits, "0123456789") != std::strlen(digits) || std::strlen(digits) > 9)
        return false;
    long const pid = std::strtol(digits, nullptr, 10);
    // Only ESRCH shows that no such process exists; EPERM would mean it runs under another user.
    return pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// A run writes its temporary file as the path's name, ".tmp" and its
// process id; one whose process has ended was killed during the write.
void remove_stale_temporaries(std::string const& path)
{
    // For "out/r.xml" the folder is "out/" and the prefix "r.xml.tmp", so the entry
    // "r.xml.tmp4321" leaves "4321" to test.
    std::string::size_type const slash = path.rfind('/');
    std::string const folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    std::string const prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
    DIR* const dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent const* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0 &&
            writer_has_ended(entry->d_name + prefix.size()))
            unlink((folder + entry->d_name).c_str());
    }
    closedir(dir);
}

} // namespace

void junit_file::set_path(const_string path)
{
    m_path.assign(path.begin(), path.size());
    // The process id keeps runs that share the path apart.
    m_temp_path = m_path + ".tmp" + std::to_string(getpid());
    remove_stale_temporaries(m_path);
}

bool junit_file::written_in_place() const
{
    struct stat st;
    // A missing path gives false and so takes the rename route; a link to a device counts as the
    // device, since stat follows links.
    return stat(m_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

char const* junit_file::shared_standard_stream() const
{
    struct stat file;
    // A terminal or /dev/null may be shared with a standard stream, so character devices are
    // exempt.
    if (stat(m_path.c_str(), &file) != 0 || S_ISCHR(file.st_mode))
        return nullptr;
    for (int const fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream;
        if (fstat(fd, &stream) == 0 && stream.st_dev == file.st_dev && stream.st_ino == file.st_ino)
            return fd == STDOUT_FILENO ? "standard output" : "standard error";
    }
    return nullptr;
}

void junit_file::write_provisional(const_string name)
{
    if (written_in_place())
        return;
    m_provisional_name.assign(name.begin(), name.size());
    // If the write fails the path is removed, as results of an earlier run left there would pass
    // for this run's.
    if (write_document(provisional_run(name), nullptr) != 0)
        unlink(m_path.c_str());
}

void junit_file::rename_provisional(const_string name)
{
    // An empty name means that no placeholder was attempted, as when the path is written in place.
    if (!m_provisional_name.empty() && name != const_string(m_provisional_name))
        write_provisional(name);
}

bool junit_file::write(junit_run const& run, junit_interruption const* interruption) const
{
    int const error = write_document(run, interruption);
    if (error != 0)
        report_unwritable(m_path, error, interruption != nullptr);
    return error == 0;
}

int junit_file::write_document(junit_run const& run, junit_interruption const* interruption) const
{
    int error = 0;
    if (written_in_place()) {
        int const fd = open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
        error = fd < 0 ? errno : write_to(fd, run, interruption);
    } else {
        // O_EXCL refuses an existing file, such as the partial one present when a signal handler
        // interrupts this method and enters it again.
        unlink(m_temp_path.c_str());
        int const fd = open(m_temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        error = fd < 0 ? errno : write_to(fd, run, interruption);
        // The path changes only once the write and the close have succeeded; until then it keeps
        // its former content.
        if (fd >= 0 && error == 0 && rename(m_temp_path.c_str(), m_path.c_str()) != 0)
            error = errno;
        if (fd >= 0 && error != 0)
            unlink(m_temp_path.c_str());
    }
    return error;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
