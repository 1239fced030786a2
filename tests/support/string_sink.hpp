#ifndef QUORT_TESTS_SUPPORT_STRING_SINK_HPP
#define QUORT_TESTS_SUPPORT_STRING_SINK_HPP

#include "foundation/byte_sink.hpp"

#include <cstddef>
#include <string>

namespace quort_tests {

// Keeps what a byte sink hands on, in blocks as it hands them on; refuses
// every block after the first `accepted` ones.
class string_sink final : public quort::unit_test::ut_detail::byte_sink {
public:
    explicit string_sink(std::size_t accepted = static_cast<std::size_t>(-1)) : m_accepted(accepted) {}

    std::string const& text()
    {
        flush();
        return m_text;
    }
    std::size_t blocks() const { return m_blocks; }

private:
    bool write_block(char const* data, std::size_t size) override
    {
        if (m_blocks == m_accepted)
            return false;
        ++m_blocks;
        m_text.append(data, size);
        return true;
    }

    std::size_t m_accepted;
    std::size_t m_blocks = 0;
    std::string m_text;
};

} // namespace quort_tests

#endif
