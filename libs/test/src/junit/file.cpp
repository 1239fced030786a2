#include "junit/detail/file.hpp"

#include "foundation/byte_sink.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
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
    if (in_signal_handler) {
        err.put("error ");
        err.put_number(static_cast<std::uint64_t>(error));
    } else {
        err.put(std::strerror(error));
    }
    err.put('\n');
    err.flush();
}

} // namespace

void junit_file::set_path(const_string path)
{
    m_path.assign(path.begin(), path.size());
    // The process id keeps runs that share the path apart.
    m_temp_path = m_path + ".tmp" + std::to_string(getpid());
}

bool junit_file::write(junit_run const& run, junit_interruption const* interruption) const
{
    unlink(m_temp_path.c_str());
    int const fd = open(m_temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        fd_sink out(fd);
        write_junit_document(out, run, interruption);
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
        report_unwritable(m_path, error, interruption != nullptr);
    return error == 0;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
