#ifndef QUORT_TEST_SRC_RUNNING_SECTIONS_HPP
#define QUORT_TEST_SRC_RUNNING_SECTIONS_HPP

#include <quort/test/context.hpp>

#include "running/section_tracker.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The sections of one test case, made when its body meets the first: a body
// without any costs its runs nothing more.
struct case_sections {
    section_tracker tracker;
    // The innermost context when the outermost open section was entered.
    context_frame const* outside = nullptr;
};
using case_sections_slot = std::unique_ptr<case_sections>;

// The slot of the body running on the calling thread; null outside one.
extern __thread case_sections_slot* current_sections;

// While the scope lasts, the sections met on the calling thread are those of
// the slot's case; the slot of a case run around it is put back after.
class section_run_scope {
public:
    explicit section_run_scope(case_sections_slot& slot) : m_outer(current_sections) { current_sections = &slot; }
    ~section_run_scope() { current_sections = m_outer; }

    section_run_scope(section_run_scope const&) = delete;
    section_run_scope& operator=(section_run_scope const&) = delete;

private:
    case_sections_slot* m_outer;
};

// What the body running on the calling thread does with a section it meets;
// outside_body where none runs: on another thread, in a global fixture, in a
// fixture's teardown.
enum class section_met { entered, passed_by, outside_body };
section_met meet_section(char const* file, std::uint32_t line, std::string const& name);

// Before each run of a case's body after its first: the hook, when one is
// set, is told, as a case's own process tells the program's process, which
// then gives the new run the case's whole time limit.
void set_section_run_hook(void (*hook)());
void section_run_starting();

// The context line of the sections open on the calling thread,
// "section: outer / inner", empty when none is; outside is set to the
// innermost context that held when the outermost of them was entered, after
// which the line is shown.
std::string open_sections_context(context_frame const*& outside);
// The line of the sections the failure that ends the body came from.
std::string ending_sections_context();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
