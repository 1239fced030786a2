#ifndef QUORT_TEST_SRC_CHECKS_CONTEXT_STACK_HPP
#define QUORT_TEST_SRC_CHECKS_CONTEXT_STACK_HPP

#include <quort/test/context.hpp>

#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The messages of the calling thread's contexts, outermost first: the
// running test case's own (a data case's sample), when called on the thread
// running it, then the scopes that hold, the line of the sections open
// after the scopes around them. Composed here, when asked for.
std::vector<std::string> active_contexts();

// The contexts that held when the running test case's body started, for a
// failure that ended the body, and the line of the sections it ended: the
// scopes of the body are gone by then, or, after a fatal signal, left behind
// without being closed.
std::vector<std::string> case_start_contexts();

// Around the run of one test case on the calling thread: the case's own
// context holds until the scope ends, and body_ended() forgets the scopes a
// fatal signal's long jump left open.
class case_context_scope {
public:
    case_context_scope();
    ~case_context_scope();

    case_context_scope(case_context_scope const&) = delete;
    case_context_scope& operator=(case_context_scope const&) = delete;

    void body_ended();

private:
    context_frame const* m_start;
    context_frame const* m_outer_start;
    context_frame const* m_outer_case;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
