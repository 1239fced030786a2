#include "running/context_stack.hpp"

#include "running/sections.hpp"

#include <utility>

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
// first, the line of the sections open after `outside`, the innermost scope
// around them.
std::vector<std::string> contexts_from(context_frame const* innermost, std::string sections,
                                       context_frame const* outside, std::exception_ptr* failure)
{
    std::vector<context_frame const*> frames;
    for (context_frame const* frame = innermost; frame; frame = frame->outer())
        frames.push_back(frame);
    std::vector<std::string> messages;
    // Nothing is allocated where there are no contexts: a fault in the
    // allocator is then reported without going back into it.
    if (frames.empty() && !s_case_context && sections.empty())
        return messages;
    messages.reserve(frames.size() + 2);
    bool sections_shown = sections.empty();
    auto const show_sections = [&] {
        messages.push_back(std::move(sections));
        sections_shown = true;
    };
    try {
        if (s_case_context)
            messages.push_back(composed(*s_case_context));
        if (!outside && !sections_shown)
            show_sections();
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            messages.push_back(composed(**it));
            if (*it == outside && !sections_shown)
                show_sections();
        }
        if (!sections_shown)
            show_sections();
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
    if (s_replayed)
        return s_replayed->in_force;
    context_frame const* outside = nullptr;
    std::string sections = open_sections_context(outside);
    return contexts_from(innermost_context, std::move(sections), outside, failure);
}

// The sections a failure that ends the body came from are inside it, after
// every scope that held when it started.
std::vector<std::string> case_start_contexts(std::exception_ptr* failure)
{
    if (s_replayed)
        return s_replayed->at_case_start;
    return contexts_from(s_case_start, ending_sections_context(), s_case_start, failure);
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
