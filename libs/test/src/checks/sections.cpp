/*
 * Follows the sections of the test case body running on the calling thread and words the context
 * lines that name them. All functions share the thread's slot: entering fills it at the first
 * section, leaving updates its tracker, and the context functions read the path from it.
 */
#include "checks/sections.hpp"

#include <quort/test/detail/check_engine.hpp>
#include <quort/test/predicate_result.hpp>
#include <quort/test/section.hpp>

#include "run/check_context.hpp"
#include "run/running_case.hpp"

#include <mutex>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Null means that no body's sections are followed on this thread, which enter_section() reports as
// misplaced. A slot that is set may still be empty, until the first section is met.
__thread case_sections_slot* current_sections = nullptr;

namespace {

// The sections of the body running on the calling thread, or null.
case_sections* running_sections() { return current_sections ? current_sections->get() : nullptr; }

// A usage error, counted and logged as a failed check is, in the place it
// was made.
void report_misplaced_section(char const* where, std::string const& name, char const* file, std::uint32_t line)
{
    wrap_stringstream description;
    description << "QUORT_SECTION " << where << ": " << name;
    test_tools::tt_detail::check_impl(test_tools::predicate_result(false), description, file, line,
                                      test_tools::tt_detail::tl_check, test_tools::tt_detail::ct_pred_msg, 0);
}

std::string context_line(std::vector<std::string> const& path)
{
    std::string line;
    // An empty path gives an empty line without the prefix, which is how callers see that there is
    // nothing to show.
    if (path.empty())
        return line;
    line = "section: ";
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i != 0)
            line += " / ";
        line += path[i];
    }
    return line;
}

} // namespace

bool enter_section(char const* file, std::uint32_t line, std::string const& name)
{
    if (!current_sections) {
        bool other_thread;
        {
            std::lock_guard<std::recursive_mutex> const lock(report_mutex());
            other_thread = running_test_case() && off_running_thread();
        }
        if (other_thread)
            report_misplaced_section("on a thread other than the test case's", name, file, line);
        else
            report_misplaced_section("outside the body of a test case", name, file, line);
        return false;
    }
    if (!*current_sections)
        *current_sections = std::make_unique<case_sections>();
    case_sections& sections = **current_sections;
    // Has to be asked before enter(), which on success opens this section itself.
    bool const outermost = !sections.tracker.any_open();
    if (!sections.tracker.enter(file, line, name))
        return false;
    // Nested sections leave this alone: the line for the whole path belongs after the context that
    // held before the outermost one.
    if (outermost)
        sections.outside = innermost_context;
    return true;
}

void leave_section(bool unwinding)
{
    if (case_sections* const sections = running_sections())
        sections->tracker.leave(unwinding);
}

std::string open_sections_context(context_frame const*& outside)
{
    case_sections const* const sections = running_sections();
    // On this path outside is left untouched, so it has a meaning only when the returned line is
    // not empty.
    if (!sections || !sections->tracker.any_open())
        return std::string();
    outside = sections->outside;
    return context_line(sections->tracker.open_path());
}

std::string ending_sections_context()
{
    case_sections const* const sections = running_sections();
    return sections ? context_line(sections->tracker.ending_path()) : std::string();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
