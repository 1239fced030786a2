/*
 * Remembers a stream's flags, precision and width at construction and puts them back in restore,
 * which the destructor calls too. The stream must outlive the saver.
 */
#include <quort/test/stream_state_saver.hpp>

namespace quort {
namespace unit_test {

stream_state_saver::stream_state_saver(std::ios_base& stream)
    : m_stream(stream), m_flags(stream.flags()), m_precision(stream.precision()), m_width(stream.width())
{
}

stream_state_saver::~stream_state_saver() { restore(); }

void stream_state_saver::restore()
{
    m_stream.flags(m_flags);
    m_stream.precision(m_precision);
    m_stream.width(m_width);
}

} // namespace unit_test
} // namespace quort
