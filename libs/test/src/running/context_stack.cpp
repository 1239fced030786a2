#include "running/context_stack.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

__thread context_frame const* innermost_context = nullptr;

namespace {

// Of the thread running a test case: the case's own context, and the
// innermost scope when its body started.
__thread context_frame const* s_case_context = nullptr;
__thread context_frame const* s_case_start = nullptr;
__thread replayed_contexts const* s_replayed = nullptr;

std::string composed(context_frame const& frame)
{
    wrap_stringstream out;
    frame.compose(out);
    return out.str();
}

// The case's own context, then the scopes from `innermost` out, outermost
// first.
std::vector<std::string> contexts_from(context_frame const* innermost, std::exception_ptr* failure)
{
    std::vector<context_frame const*> frames;
    for (context_frame const* frame = innermost; frame; frame = frame->outer())
        frames.push_back(frame);
    std::vector<std::string> messages;
    // Nothing is allocated where there are no contexts: a fault in the
    // allocator is then reported without going back into it.
    if (frames.empty() && !s_case_context)
        return messages;
    messages.reserve(frames.size() + 1);
    try {
        if (s_case_context)
            messages.push_back(composed(*s_case_context));
        for (auto it = frames.rbegin(); it != frames.rend(); ++it)
            messages.push_back(composed(**it));
    } catch (...) {
        if (!failure)
            throw;
        *failure = std::current_exception();
    }
    return messages;
}

} // namespace

void set_case_context(context_frame const* frame) { s_case_context = frame; }

std::vector<std::string> active_contexts(std::exception_ptr* failure)
{
    return s_replayed ? s_replayed->in_force : contexts_from(innermost_context, failure);
}

std::vector<std::string> case_start_contexts(std::exception_ptr* failure)
{
    return s_replayed ? s_replayed->at_case_start : contexts_from(s_case_start, failure);
}

void replay_contexts(replayed_contexts const* contexts) { s_replayed = contexts; }

case_context_scope::case_context_scope()
    : m_start(innermost_context),
      m_outer_start(s_case_start),
      m_outer_case(s_case_context)
{
    s_case_start = innermost_context;
    s_case_context = nullptr;
}

case_context_scope::~case_context_scope()
{
    body_ended();
    s_case_start = m_outer_start;
    s_case_context = m_outer_case;
}

void case_context_scope::body_ended() { innermost_context = m_start; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
