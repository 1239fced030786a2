#include "running/section_tracker.hpp"

#include <cstring>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// __FILE__ may be one text in every translation unit or one per unit.
bool same_file(char const* a, char const* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

} // namespace

bool section_tracker::enter(char const* file, std::uint32_t line, std::string name)
{
    std::size_t const parent = m_open.empty() ? no_node : m_open.back();
    std::size_t found = no_node;
    for (std::size_t const child : children_of(parent)) {
        node const& n = m_nodes[child];
        if (n.line == line && n.name == name && same_file(n.file, file)) {
            found = child;
            break;
        }
    }
    if (found == no_node) {
        found = m_nodes.size();
        m_nodes.push_back(node{std::move(name), file, line, {}, false, false, 0});
        children_of(parent).push_back(found);
    }
    // The body went on: an exception that left a section was caught in it.
    m_unwound.clear();
    node& n = m_nodes[found];
    if (m_leaf_ended || n.done || n.run == m_run)
        return false;
    n.run = m_run;
    m_open.push_back(found);
    return true;
}

void section_tracker::leave(bool unwinding)
{
    if (m_open.empty())
        return;
    node& n = m_nodes[m_open.back()];
    if (!unwinding) {
        set(n.complete);
        m_unwound.clear();
    }
    // The section the exception came from is done, whatever it holds that
    // the exception kept from running; those around it may hold sections
    // after it that no run has met yet.
    bool const interrupted = unwinding && m_unwound.empty();
    if (interrupted)
        m_unwound = m_open;
    if (interrupted || (n.complete && all_done(n.children)))
        set(n.done);
    m_leaf_ended = true;
    m_open.pop_back();
}

bool section_tracker::next_run(bool body_returned)
{
    // A long jump left these open: closed as an exception would have.
    if (!m_open.empty()) {
        m_unwound.clear();
        while (!m_open.empty())
            leave(true);
    }
    if (body_returned)
        set(m_top_complete);
    bool const finished = m_top_complete && all_done(m_top);
    bool const progressed = m_progress != m_progress_at_start;
    m_progress_at_start = m_progress;
    ++m_run;
    m_leaf_ended = false;
    m_unwound.clear();
    return !finished && progressed;
}

std::vector<std::string> section_tracker::open_path() const { return names(m_open); }

std::vector<std::string> section_tracker::ending_path() const { return names(m_open.empty() ? m_unwound : m_open); }

std::vector<std::size_t>& section_tracker::children_of(std::size_t parent)
{
    return parent == no_node ? m_top : m_nodes[parent].children;
}

bool section_tracker::all_done(std::vector<std::size_t> const& children) const
{
    for (std::size_t const child : children)
        if (!m_nodes[child].done)
            return false;
    return true;
}

std::vector<std::string> section_tracker::names(std::vector<std::size_t> const& path) const
{
    std::vector<std::string> result;
    result.reserve(path.size());
    for (std::size_t const i : path)
        result.push_back(m_nodes[i].name);
    return result;
}

void section_tracker::set(bool& flag)
{
    if (!flag) {
        flag = true;
        ++m_progress;
    }
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
