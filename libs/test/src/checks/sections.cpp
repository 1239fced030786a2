#include "checks/sections.hpp"

#include <quort/test/detail/check_engine.hpp>
#include <quort/test/predicate_result.hpp>
#include <quort/test/section.hpp>

#include "checks/section_tracker.hpp"
#include "run/check_context.hpp"
#include "run/running_case.hpp"

#include <mutex>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Of the thread running a test case's body: the tracker of its run, and the
// innermost context when the outermost open section was entered.
__thread section_tracker* s_tracker = nullptr;
__thread context_frame const* s_outside = nullptr;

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
    if (!s_tracker) {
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
    bool const outermost = !s_tracker->any_open();
    if (!s_tracker->enter(file, line, name))
        return false;
    if (outermost)
        s_outside = innermost_context;
    return true;
}

void leave_section(bool unwinding)
{
    if (s_tracker)
        s_tracker->leave(unwinding);
}

section_run_scope::section_run_scope(section_tracker& tracker) : m_outer_tracker(s_tracker), m_outer_outside(s_outside)
{
    s_tracker = &tracker;
    s_outside = nullptr;
}

section_run_scope::~section_run_scope()
{
    s_tracker = m_outer_tracker;
    s_outside = m_outer_outside;
}

std::string open_sections_context(context_frame const*& outside)
{
    if (!s_tracker || !s_tracker->any_open())
        return std::string();
    outside = s_outside;
    return context_line(s_tracker->open_path());
}

std::string ending_sections_context() { return s_tracker ? context_line(s_tracker->ending_path()) : std::string(); }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
