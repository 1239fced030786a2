/*
 * Collects text and numbers in the sink's buffer and passes full or flushed blocks to write_block,
 * which fd_sink implements with write.
 */
#include "foundation/byte_sink.hpp"

#include <cerrno>

#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

void byte_sink::put(const_string text)
{
    for (char const c : text)
        put(c);
}

void byte_sink::put_number(std::uint64_t n)
{
    // The largest 64-bit value has 20 digits. They are produced lowest first, so they are put out
    // backwards.
    char digits[20];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count != 0)
        put(digits[--count]);
}

bool byte_sink::flush()
{
    if (!m_failed && m_used != 0)
        m_failed = !write_block(m_buffer, m_used);
    // Emptied even after a failure, since put relies on flush to make room.
    m_used = 0;
    return !m_failed;
}

bool fd_sink::write_block(char const* data, std::size_t size)
{
    while (size != 0) {
        ssize_t const written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_error = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
