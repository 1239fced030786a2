#ifndef QUORT_TEST_XML_REPORT_FORMATTER_HPP
#define QUORT_TEST_XML_REPORT_FORMATTER_HPP

#include <quort/test/results_reporter.hpp>

namespace quort {
namespace unit_test {
namespace output {

// The report as one XML document rooted at TestResult, written as a single
// run of characters.
class xml_report_formatter : public results_reporter::format {
public:
    void results_report_start(std::ostream& ostr) override;
    void results_report_finish(std::ostream& ostr) override;

    void test_unit_report_start(test_unit const& tu, std::ostream& ostr) override;
    void test_unit_report_finish(test_unit const& tu, std::ostream& ostr) override;

    void do_confirmation_report(test_unit const& tu, std::ostream& ostr) override;
};

} // namespace output
} // namespace unit_test
} // namespace quort

#endif
