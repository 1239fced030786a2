#ifndef QUORT_TEST_UNIT_TEST_LOG_FORMATTER_HPP
#define QUORT_TEST_UNIT_TEST_LOG_FORMATTER_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>
#include <quort/test/levels_and_formats.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {

// The entry being written. File names already use forward slashes.
struct log_entry_data {
    std::string m_file;
    std::uint32_t m_line = 0;
    log_level m_level = ll_success;
    // A message entry that shows its place, as a check's does: a skip.
    bool m_message_location = false;
};

// The last checkpoint; an empty message means none is set.
struct log_checkpoint_data {
    std::string m_file;
    std::uint32_t m_line = 0;
    std::string m_message;
    // The contexts that held where it was set, outermost first; for an
    // exception report without a checkpoint, those that held when the test
    // case's body started.
    std::vector<std::string> m_contexts;
};

// Turns log events into text. The log decides what to write and when; a
// formatter only writes to the stream it is handed.
class unit_test_log_formatter {
public:
    enum log_entry_types { et_info = 0, et_message = 1, et_warning = 2, et_error = 3, et_fatal_error = 4 };

    virtual ~unit_test_log_formatter() = default;

    virtual void log_start(std::ostream& out, counter_type test_cases_amount) = 0;
    virtual void log_finish(std::ostream& out) = 0;
    virtual void log_build_info(std::ostream& out) = 0;

    virtual void test_unit_start(std::ostream& out, test_unit const& tu) = 0;
    virtual void test_unit_finish(std::ostream& out, test_unit const& tu, unsigned long elapsed) = 0;
    virtual void test_unit_skipped(std::ostream& out, test_unit const& tu) = 0;

    virtual void log_exception(std::ostream& out, log_checkpoint_data const& checkpoint, const_string explanation) = 0;

    virtual void log_entry_start(std::ostream& out, log_entry_data const& entry, log_entry_types let) = 0;
    virtual void log_entry_value(std::ostream& out, const_string value) = 0;
    virtual void log_entry_finish(std::ostream& out) = 0;

    // One context of a warning, error or fatal error entry, outermost first,
    // after the entry's last value and before its finish. A formatter that
    // shows none need not override it.
    virtual void log_entry_context(std::ostream& out, const_string message);
};

inline void unit_test_log_formatter::log_entry_context(std::ostream&, const_string) {}

} // namespace unit_test
} // namespace quort

#endif
