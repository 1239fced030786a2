/*
 * Tells a QUORT_SECTION whether its body is to run. The decision comes from meet_section(); a
 * section met outside a test case's body is reported as a failed check and skipped, with a
 * description that separates a wrong thread from a wrong place.
 */
#include <quort/test/detail/check_engine.hpp>
#include <quort/test/predicate_result.hpp>
#include <quort/test/section.hpp>

#include "running/check_context.hpp"
#include "running/running_case.hpp"
#include "running/sections.hpp"

#include <mutex>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// A usage error, counted and logged as a failed check is, in the place it
// was made.
void report_misplaced_section(char const* where, std::string const& name, char const* file, std::uint32_t line)
{
    wrap_stringstream description;
    description << "QUORT_SECTION " << where << ": " << name;
    test_tools::tt_detail::check_impl(test_tools::predicate_result(false), description, file, line,
                                      test_tools::tt_detail::tl_check, test_tools::tt_detail::ct_pred_msg, 0);
}

} // namespace

bool enter_section(char const* file, std::uint32_t line, std::string const& name)
{
    section_met const met = meet_section(file, line, name);
    // Any other outcome but entered skips the section silently, since passing over one is no
    // error.
    if (met != section_met::outside_body)
        return met == section_met::entered;
    bool other_thread;
    {
        // The lock covers just the look at the running test case and is released before the report
        // is made.
        std::lock_guard<std::recursive_mutex> const lock(report_mutex());
        other_thread = running_test_case() && off_running_thread();
    }
    report_misplaced_section(
        other_thread ? "on a thread other than the test case's" : "outside the body of a test case", name, file, line);
    return false;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
