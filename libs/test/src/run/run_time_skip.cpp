#include <quort/test/skip.hpp>

#include <quort/test/detail/check_engine.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "log/located_message.hpp"
#include "running/check_context.hpp"
#include "running/running_case.hpp"
#include "running/skip_record.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// A usage error, counted and logged as a failed check is, in the place it
// was made.
void report_misplaced_skip(char const* what, std::string const& message, char const* file, std::uint32_t line)
{
    wrap_stringstream description;
    description << what << message;
    test_tools::tt_detail::check_impl(test_tools::predicate_result(false), description, file, line,
                                      test_tools::tt_detail::tl_check, test_tools::tt_detail::ct_pred_msg, 0);
}

} // namespace

void skip_test_case(std::string const& message, char const* file, std::uint32_t line)
{
    test_case const* const tc = running_test_case();
    if (!tc)
        return report_misplaced_skip("QUORT_SKIP outside a test case: ", message, file, line);
    // An exception leaving another thread would end the process.
    if (off_running_thread())
        return report_misplaced_skip("QUORT_SKIP on a thread other than the test case's: ", message, file, line);

    log_located_message(file, line, "test case skipped: ", message);
    note_run_time_skip(tc->id, message);
    throw execution_skipped();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
