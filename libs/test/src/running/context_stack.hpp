#ifndef QUORT_TEST_SRC_RUNNING_CONTEXT_STACK_HPP
#define QUORT_TEST_SRC_RUNNING_CONTEXT_STACK_HPP

#include <quort/test/context.hpp>

#include <exception>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The messages of the calling thread's contexts, outermost first: the
// running test case's own (a data case's sample), when called on the thread
// running it, then the scopes that hold, the line of the sections open
// after the scopes around them. Composed here, when asked for.
//
// A context whose printer throws ends the composition: with failure given,
// its exception is kept there and the messages composed before it are
// returned; without, the exception goes on.
std::vector<std::string> active_contexts(std::exception_ptr* failure = nullptr);

// The contexts that held when the running test case's body started, for a
// failure that ended the body, and the line of the sections it ended: the
// scopes of the body are gone by then, or, after a fatal signal, left behind
// without being closed.
std::vector<std::string> case_start_contexts(std::exception_ptr* failure = nullptr);

// The contexts of a test case that ran in a process of its own, as that
// process sent them: while set on the calling thread, the two functions
// above answer with these instead.
struct replayed_contexts {
    std::vector<std::string> in_force;
    std::vector<std::string> at_case_start;
};
void replay_contexts(replayed_contexts const* contexts);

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
