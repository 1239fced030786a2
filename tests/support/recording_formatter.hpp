/*
 * Turns log output into strings that a test can compare, and leaves the streams it is handed
 * alone. An entry is built over several calls: the start sets the kind and the location, values
 * are appended to the text, and the finish stores both. An exception report is stored in a single
 * step, from its checkpoint alone.
 */
#ifndef QUORT_TESTS_SUPPORT_RECORDING_FORMATTER_HPP
#define QUORT_TESTS_SUPPORT_RECORDING_FORMATTER_HPP

#include <quort/test/unit_test_log_formatter.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace quort_tests {

// Keeps every entry as "kind:values" and every exception report as
// "exception:checkpoint file(line) message".
class recording_formatter : public quort::unit_test::unit_test_log_formatter {
public:
    // Keeps a reference, so the vector has to outlive the formatter.
    explicit recording_formatter(std::vector<std::string>& out) : m_out(out) {}

    void log_start(std::ostream&, quort::unit_test::counter_type) override {}
    void log_finish(std::ostream&) override {}
    void log_build_info(std::ostream&) override {}
    void test_unit_start(std::ostream&, quort::unit_test::test_unit const&) override {}
    void test_unit_finish(std::ostream&, quort::unit_test::test_unit const&, unsigned long) override {}
    void test_unit_skipped(std::ostream&, quort::unit_test::test_unit const&) override {}
    void log_exception(std::ostream&, quort::unit_test::log_checkpoint_data const& cp,
                       quort::unit_test::const_string) override
    {
        m_out.push_back("exception:" + cp.m_file + "(" + std::to_string(cp.m_line) + ") " + cp.m_message);
    }
    void log_entry_start(std::ostream&, quort::unit_test::log_entry_data const& e, log_entry_types let) override
    {
        // Indexed by the entry type, so the order of the names has to follow the values of the
        // enumerators.
        static char const* const kinds[] = {"info", "message", "warning", "error", "fatal"};
        m_current = std::string(kinds[let]) + ":";
        m_location = e.m_file + "(" + std::to_string(e.m_line) + ")";
    }
    void log_entry_value(std::ostream&, quort::unit_test::const_string value) override
    {
        m_current.append(value.begin(), value.end());
    }
    void log_entry_finish(std::ostream&) override
    {
        m_out.push_back(m_current);
        locations.push_back(m_location);
    }

    // Gets one element per finished entry but none for an exception report, so after such a report
    // its indexes no longer match those of the text vector.
    std::vector<std::string> locations;

private:
    std::vector<std::string>& m_out;
    std::string m_current;
    std::string m_location;
};

} // namespace quort_tests

#endif
