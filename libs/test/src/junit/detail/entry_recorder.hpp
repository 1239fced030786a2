#ifndef QUORT_TEST_SRC_JUNIT_DETAIL_ENTRY_RECORDER_HPP
#define QUORT_TEST_SRC_JUNIT_DETAIL_ENTRY_RECORDER_HPP

#include <quort/test/compiler_log_formatter.hpp>

#include "log/frameless_formatter.hpp"

#include <sstream>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Where the recorder files what it renders.
class junit_entry_target {
public:
    // Entries and exceptions are recorded only while a case runs.
    virtual bool case_running() const = 0;
    // An entry of this kind, with its values alone and as the log writes it.
    virtual void record_entry(unit_test_log_formatter::log_entry_types kind, std::string const& values,
                              std::string const& text) = 0;
    virtual void record_exception(std::string const& text) = 0;

protected:
    ~junit_entry_target() = default;
};

// A sink of the log that renders its entries and exception reports as the
// human-readable log writes them, and hands each to the target whole. The
// frame of the run and the unit events make no part of a case's record, so
// it writes none of them.
class junit_entry_recorder final : public frameless_formatter<output::compiler_log_formatter> {
public:
    explicit junit_entry_recorder(junit_entry_target& target) : m_target(target) {}

    std::ostream& stream() { return m_text; }

    void log_exception(std::ostream& out, log_checkpoint_data const& checkpoint, const_string explanation) override;
    void log_entry_start(std::ostream& out, log_entry_data const& entry, log_entry_types kind) override;
    void log_entry_value(std::ostream& out, const_string value) override;
    void log_entry_finish(std::ostream& out) override;
    void log_entry_context(std::ostream& out, const_string message) override;

private:
    std::string take_text();

    junit_entry_target& m_target;
    std::ostringstream m_text;
    std::string m_values;
    log_entry_types m_kind = et_message;
    bool m_recording = false;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
