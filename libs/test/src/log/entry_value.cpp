#include "log/entry_value.hpp"

#include <quort/test/unit_test_log.hpp>

#include "log/log_tap.hpp"

#include <exception>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

entry_value& entry_value::operator<<(const_string piece)
{
    // The log drops empty values: no formatter is handed one.
    if (piece.is_empty())
        return *this;
    if (m_count < inline_pieces)
        m_inline[m_count] = piece;
    else
        m_more.push_back(piece);
    ++m_count;
    return *this;
}

void write_entry(entry_value const& entry)
{
    // The log's state takes every operation; the tap, if any, the entry.
    entry_capture capture;
    // A context's printer that threw: the entry goes first.
    std::exception_ptr failure;
    {
        capture_scope const capturing(capture);
        unit_test_log << log::begin() << log::file(entry.file()) << log::line(entry.line()) << entry.level();
        if (entry.composed()) {
            for (std::size_t i = 0; i < entry.pieces(); ++i)
                unit_test_log << entry.piece(i);
            try {
                unit_test_log << log::end();
            } catch (...) {
                failure = std::current_exception();
            }
        }
    }
    if (log_tap* const tap = s_log_diverted_to)
        tap->entry_written(entry, capture.contexts);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
