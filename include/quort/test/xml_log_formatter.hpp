#ifndef QUORT_TEST_XML_LOG_FORMATTER_HPP
#define QUORT_TEST_XML_LOG_FORMATTER_HPP

#include <quort/test/unit_test_log_formatter.hpp>

namespace quort {
namespace unit_test {
namespace output {

// The log as one XML document with the root element TestLog: no declaration,
// no newlines of its own, no indentation.
class xml_log_formatter : public unit_test_log_formatter {
public:
    void log_start(std::ostream& out, counter_type test_cases_amount) override;
    void log_finish(std::ostream& out) override;
    void log_build_info(std::ostream& out) override;

    void test_unit_start(std::ostream& out, test_unit const& tu) override;
    void test_unit_finish(std::ostream& out, test_unit const& tu, unsigned long elapsed) override;
    void test_unit_skipped(std::ostream& out, test_unit const& tu) override;

    void log_exception(std::ostream& out, log_checkpoint_data const& checkpoint, const_string explanation) override;

    // The kind must be one of the five entry kinds.
    void log_entry_start(std::ostream& out, log_entry_data const& entry, log_entry_types let) override;
    void log_entry_value(std::ostream& out, const_string value) override;
    void log_entry_finish(std::ostream& out) override;
    void log_entry_context(std::ostream& out, const_string message) override;

private:
    // Element name of the open entry; empty when none is open.
    const_string m_entry_tag;
};

} // namespace output
} // namespace unit_test
} // namespace quort

#endif
