#ifndef QUORT_TEST_PLAIN_REPORT_FORMATTER_HPP
#define QUORT_TEST_PLAIN_REPORT_FORMATTER_HPP

#include <quort/test/results_reporter.hpp>

#include <cstdint>

namespace quort {
namespace unit_test {
namespace output {

// Human-readable report: a confirmation line, or indented unit blocks with
// their statistics lines.
class plain_report_formatter : public results_reporter::format {
public:
    void results_report_start(std::ostream& ostr) override;
    void results_report_finish(std::ostream& ostr) override;

    void test_unit_report_start(test_unit const& tu, std::ostream& ostr) override;
    void test_unit_report_finish(test_unit const& tu, std::ostream& ostr) override;

    void do_confirmation_report(test_unit const& tu, std::ostream& ostr) override;

private:
    std::uint32_t m_indent = 0;
};

} // namespace output
} // namespace unit_test
} // namespace quort

#endif
