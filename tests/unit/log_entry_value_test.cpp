// A check's entry as one value: the pieces it is composed of, and how the
// log writes it.
#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/context.hpp>
#include <quort/test/unit_test_log.hpp>

#include "log/entry_value.hpp"

#include "../support/current_case.hpp"
#include "../support/unit_test_log_fixture.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace quort::unit_test;
using quort_tests::run_in_test_case;
using quort_tests::UnitTestLog;

namespace {

// The human-readable formatter, noting each value it is handed.
class noting_formatter final : public output::compiler_log_formatter {
public:
    // Keeps a reference, so the vector must outlive the formatter's use by the log.
    explicit noting_formatter(std::vector<std::string>& values) : m_values(values) {}

    void log_entry_value(std::ostream& out, const_string value) override
    {
        // Copied into a string by size, since the value is a range that need not end in a NUL or
        // outlast the call.
        m_values.emplace_back(value.begin(), value.size());
        compiler_log_formatter::log_entry_value(out, value);
    }

private:
    std::vector<std::string>& m_values;
};

// Builds a finished entry. set_composed comes last and marks it as ready to write: write_entry
// writes nothing for an entry without the mark.
ut_detail::entry_value composed(log_level level, std::vector<char const*> const& pieces)
{
    ut_detail::entry_value entry("a.cpp", 7, level);
    for (char const* piece : pieces)
        entry << piece;
    entry.set_composed();
    return entry;
}

using LogEntryValue = UnitTestLog;

TEST(entry_value, keeps_its_pieces_as_composed_but_the_empty_ones)
{
    ut_detail::entry_value entry("a.cpp", 7, ll_error);
    // Five insertions give three pieces: the default range and the empty literal add none, and the
    // others keep their order and spaces.
    entry << "check " << const_string() << "a == b"
          << ""
          << " failed";
    ASSERT_EQ(entry.pieces(), 3u);
    EXPECT_EQ(std::string(entry.piece(0).begin(), entry.piece(0).size()), "check ");
    EXPECT_EQ(std::string(entry.piece(1).begin(), entry.piece(1).size()), "a == b");
    EXPECT_EQ(std::string(entry.piece(2).begin(), entry.piece(2).size()), " failed");
    EXPECT_FALSE(entry.composed());
}

TEST_F(LogEntryValue, hands_the_formatter_each_piece_as_a_value)
{
    std::vector<std::string> values;
    unit_test_log.set_formatter(new noting_formatter(values));
    run_in_test_case("c", [] { ut_detail::write_entry(composed(ll_error, {"check ", "a == b", " failed"})); });
    EXPECT_EQ(m_out.str(), "a.cpp(7): error in \"c\": check a == b failed\n");
    // Three calls for one entry: the pieces are not joined first, although the line written reads
    // as one text.
    EXPECT_EQ(values, (std::vector<std::string>{"check ", "a == b", " failed"}));
}

TEST_F(LogEntryValue, an_entry_not_composed_only_begins)
{
    run_in_test_case("c", [] {
        // The two entries stay silent for different reasons: the first has a level that is logged
        // but was never marked composed, while the second is composed but lies below the
        // threshold.
        ut_detail::write_entry(ut_detail::entry_value("a.cpp", 7, ll_error));
        ut_detail::write_entry(composed(ll_warning, {"below the threshold"}));
    });
    EXPECT_EQ(m_out.str(), "");
}

TEST_F(LogEntryValue, a_context_printer_that_throws_ends_the_entry_first)
{
    run_in_test_case("c", [] {
        QUORT_INFO("shown");
        // The throw must come when the entry is written, not here, so the macro has to put off
        // evaluating its argument. The return after the throw gives the lambda an int result that
        // can be streamed.
        QUORT_INFO("never shown" << [] {
            throw std::runtime_error("cannot print a row");
            return 0;
        }());
        EXPECT_THROW(ut_detail::write_entry(composed(ll_error, {"failed"})), std::runtime_error);
    });
    // The message is whole, the context before the throwing one is kept, and the last line is
    // closed, so whatever is logged next starts on a line of its own.
    EXPECT_EQ(m_out.str(), "a.cpp(7): error in \"c\": failed\n    context: shown\n");
}

} // namespace
