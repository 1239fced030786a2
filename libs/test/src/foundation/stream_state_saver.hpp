#ifndef QUORT_TEST_SRC_FOUNDATION_STREAM_STATE_SAVER_HPP
#define QUORT_TEST_SRC_FOUNDATION_STREAM_STATE_SAVER_HPP

#include <quort/test/detail/noncopyable.hpp>

#include <ios>

namespace quort {
namespace unit_test {

// Records a stream's format flags, precision and field width, and puts them
// back on request and when destroyed, so that output of the library leaves
// a stream as the program had set it.
class stream_state_saver : private noncopyable {
public:
    explicit stream_state_saver(std::ios_base& stream);
    ~stream_state_saver();

    // Inline: the log restores the state at every entry, passed checks too.
    void restore()
    {
        m_stream.flags(m_flags);
        m_stream.precision(m_precision);
        m_stream.width(m_width);
    }

private:
    std::ios_base& m_stream;
    std::ios_base::fmtflags m_flags;
    std::streamsize m_precision;
    std::streamsize m_width;
};

} // namespace unit_test
} // namespace quort

#endif
