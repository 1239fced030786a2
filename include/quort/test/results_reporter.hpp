#ifndef QUORT_TEST_RESULTS_REPORTER_HPP
#define QUORT_TEST_RESULTS_REPORTER_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>
#include <quort/test/levels_and_formats.hpp>

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace results_reporter {

// How a report is written. The reporter decides which units appear and in
// what order; a formatter reads each unit's record from the results
// collector and writes it.
class format {
public:
    virtual ~format() = default;

    virtual void results_report_start(std::ostream& ostr) = 0;
    virtual void results_report_finish(std::ostream& ostr) = 0;

    virtual void test_unit_report_start(test_unit const& tu, std::ostream& ostr) = 0;
    virtual void test_unit_report_finish(test_unit const& tu, std::ostream& ostr) = 0;

    virtual void do_confirmation_report(test_unit const& tu, std::ostream& ostr) = 0;
};

// rl_invalid is ignored.
void set_level(report_level l);
// The stream's flags, precision and width are recorded now and put back at
// the start of every report; the previous stream gets its own state back.
void set_stream(std::ostream& ostr);
// of_clf (and of_tap): plain text, of_xml: XML; any other value is ignored.
void set_format(output_format of);
// Takes ownership of a formatter made with new; null is ignored.
void set_format(format* f);

// rl_invalid means the configured level, invalid_unit_id the master suite.
void make_report(report_level l = rl_invalid, unit_id id = invalid_unit_id);

// The word a report gives a unit's outcome: "passed", "skipped", "aborted"
// or "failed".
const_string status_word(test_results const& tr);

} // namespace results_reporter
} // namespace unit_test
} // namespace quort

#endif
