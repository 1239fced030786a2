#ifndef QUORT_TEST_SRC_CHECKS_SECTIONS_HPP
#define QUORT_TEST_SRC_CHECKS_SECTIONS_HPP

#include <quort/test/context.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

class section_tracker;

// While the scope lasts, the sections met on the calling thread are those of
// the run the tracker follows; the tracker of an outer run is put back
// after.
class section_run_scope {
public:
    explicit section_run_scope(section_tracker& tracker);
    ~section_run_scope();

    section_run_scope(section_run_scope const&) = delete;
    section_run_scope& operator=(section_run_scope const&) = delete;

private:
    section_tracker* m_outer_tracker;
    context_frame const* m_outer_outside;
};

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
