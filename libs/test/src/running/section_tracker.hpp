#ifndef QUORT_TEST_SRC_RUNNING_SECTION_TRACKER_HPP
#define QUORT_TEST_SRC_RUNNING_SECTION_TRACKER_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Which sections of one test case's body each run enters. The sections are
// found as the body meets them; a run enters, at each level, the first
// section written there that is not done, as long as no section has ended in
// the run yet, so each run ends one leaf and the leaves run in the order
// written. A section is met again in a run (in a loop, say) without being
// entered again. A section is known by its place and its name.
class section_tracker {
public:
    // A section met by the run: true when the run enters it.
    bool enter(char const* file, std::uint32_t line, std::string name);
    // The innermost section entered ends; unwinding when an exception leaves
    // it, which ends the run.
    void leave(bool unwinding);
    // After each run of the body; body_returned when the body came back
    // normally. Closes what a long jump left open, and tells whether another
    // run is due: while a section is left to run and the last run found or
    // ended one.
    bool next_run(bool body_returned);

    // The names of the sections open, outermost first.
    std::vector<std::string> open_path() const;
    // The names of the sections the failure that ended the run was in: those
    // still open after a long jump, or those the last exception left.
    std::vector<std::string> ending_path() const;
    bool any_open() const { return !m_open.empty(); }

private:
    static constexpr std::size_t no_node = static_cast<std::size_t>(-1);

    struct node {
        std::string name;
        char const* file;
        std::uint32_t line;
        std::vector<std::size_t> children;
        // Every section inside it was met: a run went through it to its end.
        bool complete;
        // Nothing is left to run in it.
        bool done;
        // The last run that entered it.
        std::uint32_t run;
    };

    std::vector<std::size_t>& children_of(std::size_t parent);
    bool all_done(std::vector<std::size_t> const& children) const;
    std::vector<std::string> names(std::vector<std::size_t> const& path) const;
    void set(bool& flag);

    std::vector<node> m_nodes;
    // The sections written at the body's own level.
    std::vector<std::size_t> m_top;
    bool m_top_complete = false;
    std::vector<std::size_t> m_open;
    std::vector<std::size_t> m_unwound;
    std::uint32_t m_run = 1;
    // A section ended in this run: no other is entered until the next.
    bool m_leaf_ended = false;
    // How many flags of the nodes have been set, and how many when the run
    // started: a run that sets none would be repeated as it was.
    std::size_t m_progress = 0;
    std::size_t m_progress_at_start = 0;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
