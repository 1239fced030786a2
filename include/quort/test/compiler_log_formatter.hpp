#ifndef QUORT_TEST_COMPILER_LOG_FORMATTER_HPP
#define QUORT_TEST_COMPILER_LOG_FORMATTER_HPP

#include <quort/test/unit_test_log_formatter.hpp>

namespace quort {
namespace unit_test {
namespace output {

// The human-readable log: one line per event, entry lines led by the source
// location in the form file(line): as compilers print it. Stateless, so one
// instance can serve any stream.
class compiler_log_formatter : public unit_test_log_formatter {
public:
    void log_start(std::ostream& out, counter_type test_cases_amount) override;
    void log_finish(std::ostream& out) override;
    void log_build_info(std::ostream& out) override;

    void test_unit_start(std::ostream& out, test_unit const& tu) override;
    void test_unit_finish(std::ostream& out, test_unit const& tu, unsigned long elapsed) override;
    void test_unit_skipped(std::ostream& out, test_unit const& tu) override;

    void log_exception(std::ostream& out, log_checkpoint_data const& checkpoint, const_string explanation) override;

    void log_entry_start(std::ostream& out, log_entry_data const& entry, log_entry_types let) override;
    void log_entry_value(std::ostream& out, const_string value) override;
    void log_entry_finish(std::ostream& out) override;
    void log_entry_context(std::ostream& out, const_string message) override;

protected:
    // Called virtually, so a derived formatter can change the location form
    // alone.
    virtual void print_prefix(std::ostream& out, const_string file, unsigned line);
};

} // namespace output
} // namespace unit_test
} // namespace quort

#endif
