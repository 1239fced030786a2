#ifndef QUORT_TEST_TAP_LOG_FORMATTER_HPP
#define QUORT_TEST_TAP_LOG_FORMATTER_HPP

#include <quort/test/unit_test_log_formatter.hpp>

#include <memory>

namespace quort {
namespace unit_test {
namespace output {

// The log as a TAP version 13 stream: the plan first, one test line per test
// case as it finishes or is skipped, numbered in the order they are written,
// named by the case's path; every entry is a comment ("# ") before its
// case's line. The log hands it unit events at any level, since a stream
// without its test lines would not be TAP.
class tap_log_formatter : public unit_test_log_formatter {
public:
    tap_log_formatter();
    ~tap_log_formatter() override;
    tap_log_formatter(tap_log_formatter const&) = delete;
    tap_log_formatter& operator=(tap_log_formatter const&) = delete;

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

private:
    struct run_state;
    std::unique_ptr<run_state> m_run;
};

} // namespace output
} // namespace unit_test
} // namespace quort

#endif
