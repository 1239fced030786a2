#ifndef QUORT_TEST_SRC_LOG_ENTRY_VALUE_HPP
#define QUORT_TEST_SRC_LOG_ENTRY_VALUE_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/levels_and_formats.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The entry of a check, as one value: where it was made, its level, and its
// text in the pieces it was composed of, each of which the formatters are
// handed in turn. The value holds the pieces as they are given, which must
// outlive it, as the texts of a check outlive its report. An entry the log
// would not write is not composed: it only begins, as the log's entry
// stream would have it.
class entry_value {
public:
    entry_value(const_string file, std::uint32_t line, log_level level) : m_file(file), m_line(line), m_level(level) {}

    const_string file() const { return m_file; }
    std::uint32_t line() const { return m_line; }
    log_level level() const { return m_level; }

    bool composed() const { return m_composed; }
    void set_composed() { m_composed = true; }

    entry_value& operator<<(const_string piece);
    std::size_t pieces() const { return m_count; }
    const_string piece(std::size_t i) const { return i < inline_pieces ? m_inline[i] : m_more[i - inline_pieces]; }

private:
    const_string m_file;
    std::uint32_t m_line;
    log_level m_level;
    bool m_composed = false;
    // The pieces of a usual entry take no allocation.
    static constexpr std::size_t inline_pieces = 24;
    const_string m_inline[inline_pieces];
    std::vector<const_string> m_more;
    std::size_t m_count = 0;
};

// Writes the entry: begins it, and when it is composed, writes its pieces
// and ends it. A diverted log hands its tap the whole entry, with the
// contexts the log took for it, where it would hand it each operation.
void write_entry(entry_value const& entry);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
