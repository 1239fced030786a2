#ifndef QUORT_TEST_SRC_FOUNDATION_BYTE_SINK_HPP
#define QUORT_TEST_SRC_FOUNDATION_BYTE_SINK_HPP

#include <quort/test/basic_cstring.hpp>

#include <cstddef>
#include <cstdint>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Gathers bytes in a fixed buffer and hands them on in blocks. It allocates
// nothing and calls nothing but write_block, so that a signal handler can
// write a whole document through it.
class byte_sink {
public:
    byte_sink() = default;
    byte_sink(byte_sink const&) = delete;
    byte_sink& operator=(byte_sink const&) = delete;

    void put(char c)
    {
        if (m_used == sizeof m_buffer)
            flush();
        m_buffer[m_used++] = c;
    }
    void put(const_string text);
    // In decimal.
    void put_number(std::uint64_t n);
    // Hands on what is buffered. False once any block could not be written;
    // later blocks are then dropped.
    bool flush();

protected:
    ~byte_sink() = default;

private:
    virtual bool write_block(char const* data, std::size_t size) = 0;

    char m_buffer[4096];
    std::size_t m_used = 0;
    bool m_failed = false;
};

// Writes to a file descriptor, resuming short and interrupted writes. The
// errno of a failed write is kept.
class fd_sink final : public byte_sink {
public:
    explicit fd_sink(int fd) : m_fd(fd) {}

    int error() const { return m_error; }

private:
    bool write_block(char const* data, std::size_t size) override;

    int m_fd;
    int m_error = 0;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
