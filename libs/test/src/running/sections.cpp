/*
 * Links the section tracker to the body running on the calling thread. Meeting a section goes
 * through the thread's slot, fills it at the first one and asks the tracker whether to enter;
 * leaving and naming sections go through the same slot and do nothing, or give an empty text,
 * where it is null or unfilled. The slot outlives a single run, so what one run finished is known
 * to the next.
 */
#include "running/sections.hpp"

#include <quort/test/section.hpp>

#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

__thread case_sections_slot* current_sections = nullptr;

namespace {

void (*s_section_run_hook)() = nullptr;

// The sections of the body running on the calling thread, or null.
case_sections* running_sections() { return current_sections ? current_sections->get() : nullptr; }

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

void set_section_run_hook(void (*hook)()) { s_section_run_hook = hook; }

void section_run_starting()
{
    if (s_section_run_hook)
        s_section_run_hook();
}

section_met meet_section(char const* file, std::uint32_t line, std::string const& name)
{
    if (!current_sections)
        return section_met::outside_body;
    if (!*current_sections)
        *current_sections = std::make_unique<case_sections>();
    case_sections& sections = **current_sections;
    // Asked before entering, since a successful enter opens the section. Nested sections thus keep
    // the context recorded for the outermost.
    bool const outermost = !sections.tracker.any_open();
    if (!sections.tracker.enter(file, line, name))
        return section_met::passed_by;
    if (outermost)
        sections.outside = innermost_context;
    return section_met::entered;
}

void leave_section(bool unwinding)
{
    if (case_sections* const sections = running_sections())
        sections->tracker.leave(unwinding);
}

std::string open_sections_context(context_frame const*& outside)
{
    case_sections const* const sections = running_sections();
    if (!sections || !sections->tracker.any_open())
        return std::string();
    // Written only when a section is open; otherwise the caller's pointer keeps its value.
    outside = sections->outside;
    return context_line(sections->tracker.open_path());
}

std::string ending_sections_context()
{
    case_sections const* const sections = running_sections();
    // The tracker still knows this path after an exception has closed the sections, when the open
    // path is already empty.
    return sections ? context_line(sections->tracker.ending_path()) : std::string();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
