/*
 * Copies a stream's flags, precision and width on construction and writes them back on
 * destruction, so the stream must outlive the saver.
 */
#include "foundation/stream_state_saver.hpp"

namespace quort {
namespace unit_test {

stream_state_saver::stream_state_saver(std::ios_base& stream)
    : m_stream(stream),
      m_flags(stream.flags()),
      m_precision(stream.precision()),
      m_width(stream.width())
{}

stream_state_saver::~stream_state_saver() { restore(); }

} // namespace unit_test
} // namespace quort
