// Which sections each run of a body enters: the leaves one per run in the
// order written, what an exception or a long jump leaves for later runs,
// sections met again in a run, and that the runs always come to an end.
#include "running/section_tracker.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using quort::unit_test::ut_detail::section_tracker;
using texts = std::vector<std::string>;

namespace {

// A body run against a tracker as the test case's monitor runs it, each
// section as QUORT_SECTION makes it. A run's trace is the names of the
// sections it entered, in order; "!" marks a run the body did not return
// from.
class body_runs {
public:
    // A section at `line` of one file; the block runs when the run enters it.
    void section(std::string const& name, int line, std::function<void()> const& block)
    {
        // A refused section returns here without a call to leave, so leave is paired with a
        // successful enter alone. That pairing keeps the tracker's open sections in step with the
        // blocks that are running.
        if (!m_tracker.enter("body.cpp", static_cast<std::uint32_t>(line), name))
            return;
        // The name goes in before the block runs, so a nested section's name follows its parent's:
        // a1 inside a gives "a a1".
        m_trace += (m_trace.empty() ? "" : " ") + name;
        try {
            block();
        } catch (...) {
            // Whatever type was thrown, the tracker is told that the section ended by an
            // exception, and the rethrow lets the enclosing sections report the same on the way
            // out. Swallowing it here would make a failed run look like one that returned.
            m_tracker.leave(true);
            throw;
        }
        // A block that returns gets here and one that throws does not, so one enter is answered by
        // one leave on either path.
        m_tracker.leave(false);
    }

    section_tracker& tracker() { return m_tracker; }

    // Runs the body until the tracker asks for no more runs; at most 20.
    texts run(std::function<void(body_runs&)> const& body)
    {
        texts traces;
        // The cap turns a tracker that keeps asking for runs into 20 traces that match no expected
        // list, where an open loop would hang the test.
        for (bool more = true; more && traces.size() < 20;) {
            // The trace starts afresh for a run but the tracker does not: what it remembers of the
            // earlier runs decides which section is entered next.
            m_trace.clear();
            bool returned = false;
            try {
                body(*this);
                returned = true;
            } catch (std::runtime_error const&) {
            }
            // The mark brings its own space, so a run that fails before entering a section gives "
            // !" and not "!". An exception other than std::runtime_error is not marked but passes
            // out of run.
            traces.push_back(returned ? m_trace : m_trace + " !");
            more = m_tracker.next_run(returned);
        }
        return traces;
    }

private:
    section_tracker m_tracker;
    std::string m_trace;
};

void fail() { throw std::runtime_error("failed"); }

// The expected list holds one trace per run, so comparing it checks the number of runs as well as
// what they entered.
struct runs_case {
    char const* what;
    std::function<void(body_runs&)> body;
    texts runs;
};

class section_runs : public testing::TestWithParam<runs_case> {};

} // namespace

TEST_P(section_runs, enters_the_leaves_one_run_each)
{
    body_runs runs;
    EXPECT_EQ(runs.run(GetParam().body), GetParam().runs) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    bodies, section_runs,
    testing::Values(runs_case{"a body without sections runs once", [](body_runs&) {}, {""}},
                    runs_case{"one that fails too", [](body_runs&) { fail(); }, {" !"}},
                    runs_case{"a failure before the first section stops at once",
                              [](body_runs& b) {
                                  // The call below is not reached, so the tracker has met no
                                  // section when next_run(false) is asked, and one run is the
                                  // whole list.
                                  fail();
                                  b.section("a", 1, [] {});
                              },
                              {" !"}},
                    runs_case{"sections side by side, in the order written",
                              [](body_runs& b) {
                                  b.section("a", 1, [] {});
                                  b.section("b", 2, [] {});
                                  b.section("c", 3, [] {});
                              },
                              {"a", "b", "c"}},
                    runs_case{"nested sections, each leaf from the top",
                              [](body_runs& b) {
                                  b.section("a", 1, [&] {
                                      b.section("a1", 2, [] {});
                                      b.section("a2", 3, [&] { b.section("a2x", 4, [] {}); });
                                  });
                                  b.section("b", 5, [] {});
                              },
                              {"a a1", "a a2 a2x", "b"}},
                    runs_case{"a leaf that fails is not run again; its sibling is found next",
                              [](body_runs& b) {
                                  // The first run leaves a by the exception, before a2 is met. The
                                  // second enters a again, passes over the failed a1 and finds a2;
                                  // b has to wait for the third, because a leaf already ran in the
                                  // second.
                                  b.section("a", 1, [&] {
                                      b.section("a1", 2, [] { fail(); });
                                      b.section("a2", 3, [] {});
                                  });
                                  b.section("b", 4, [] {});
                              },
                              {"a a1 !", "a a2", "b"}},
                    runs_case{"the last leaf failing ends the runs where every section was met",
                              [](body_runs& b) {
                                  // The first run returns after meeting both a and b, so when b
                                  // fails in the second there is nothing left to look for. Compare
                                  // the next two cases, where a failure hides what may follow and
                                  // costs one more run.
                                  b.section("a", 1, [] {});
                                  b.section("b", 2, [] { fail(); });
                              },
                              {"a", "b !"}},
                    runs_case{"what a failure kept from running in a section runs once more, to find what it holds",
                              [](body_runs& b) { b.section("a", 1, [&] { b.section("a1", 2, [] { fail(); }); }); },
                              {"a a1 !", "a"}},
                    runs_case{"a failure after the sections, in every run: one more run looks for sections after it",
                              [](body_runs& b) {
                                  // The third run enters nothing, since a and b are done, and
                                  // fails again without meeting a new section. That is what stops
                                  // the runs, although no run of this body returns.
                                  b.section("a", 1, [] {});
                                  b.section("b", 2, [] {});
                                  fail();
                              },
                              {"a !", "b !", " !"}},
                    runs_case{"a section met again in a loop is entered once",
                              [](body_runs& b) {
                                  // File, line and name are the same on each pass, so the second
                                  // and third calls meet a section that is already done and are
                                  // refused within the same run.
                                  for (int i = 0; i < 3; ++i)
                                      b.section("same", 1, [] {});
                              },
                              {"same"}},
                    runs_case{"a name that changes in a loop makes a section per name",
                              [](body_runs& b) {
                                  // Here the line stays and the name differs. The first run enters
                                  // "i = 0" and merely meets the other two, which then get a run
                                  // each.
                                  for (int i = 0; i < 3; ++i)
                                      b.section("i = " + std::to_string(i), 1, [] {});
                              },
                              {"i = 0", "i = 1", "i = 2"}},
                    runs_case{"one name at two places is two sections",
                              [](body_runs& b) {
                                  // The line alone tells these two apart, hence two runs with
                                  // equal traces.
                                  b.section("twice", 1, [] {});
                                  b.section("twice", 2, [] {});
                              },
                              {"twice", "twice"}},
                    runs_case{"a failure caught in the body ends no run",
                              [](body_runs& b) {
                                  // The section still reports leave(true), but the body goes on
                                  // and returns, so the trace has no "!" and next_run gets true.
                                  // The failed a counts as done, and b gets the second run.
                                  try {
                                      b.section("a", 1, [] { fail(); });
                                  } catch (std::runtime_error const&) {
                                  }
                                  b.section("b", 2, [] {});
                              },
                              {"a", "b"}}));

TEST(section_tracker, names_the_open_sections_and_those_an_exception_left)
{
    section_tracker tracker;
    EXPECT_TRUE(tracker.open_path().empty());
    ASSERT_TRUE(tracker.enter("body.cpp", 1, "outer"));
    ASSERT_TRUE(tracker.enter("body.cpp", 2, "inner"));
    EXPECT_EQ(tracker.open_path(), (texts{"outer", "inner"}));
    // Two calls, as the exception would pass through inner and then outer. They empty open_path,
    // while ending_path keeps both names, outermost first, until next_run.
    tracker.leave(true);
    tracker.leave(true);
    EXPECT_TRUE(tracker.open_path().empty());
    EXPECT_EQ(tracker.ending_path(), (texts{"outer", "inner"}));
    // Another run is wanted because the exception may have hidden more sections behind inner;
    // starting it also drops the names kept for the failed one.
    EXPECT_TRUE(tracker.next_run(false));
    EXPECT_TRUE(tracker.ending_path().empty());
}

TEST(section_tracker, closes_what_a_long_jump_left_open)
{
    section_tracker tracker;
    ASSERT_TRUE(tracker.enter("body.cpp", 1, "a"));
    ASSERT_TRUE(tracker.enter("body.cpp", 2, "a1"));
    // The body left by a long jump: no section saw its end.
    EXPECT_EQ(tracker.ending_path(), (texts{"a", "a1"}));
    // No leave was called for a or a1, so next_run has to close them itself. Left open, they would
    // become the parents of whatever the next run enters.
    EXPECT_TRUE(tracker.next_run(false));
    EXPECT_FALSE(tracker.any_open());
    ASSERT_TRUE(tracker.enter("body.cpp", 1, "a"));
    // The leaf the jump left counts as run and is refused, while its parent was entered again to
    // look for siblings. Finding none, the tracker asks for no further run below.
    EXPECT_FALSE(tracker.enter("body.cpp", 2, "a1"));
    tracker.leave(false);
    EXPECT_FALSE(tracker.next_run(true));
}

TEST(section_tracker, knows_a_section_by_its_file_text_not_its_address)
{
    // Two arrays are two objects with different addresses and equal text, which a pair of string
    // literals would not guarantee.
    char const one[] = "body.cpp";
    char const other[] = "body.cpp";
    section_tracker tracker;
    ASSERT_TRUE(tracker.enter(one, 1, "a"));
    tracker.leave(false);
    EXPECT_FALSE(tracker.enter(other, 1, "a"));
    // This is the check that tells text from address: the second enter could also be refused
    // because a leaf had already run, but then a section would be left over and another run asked
    // for.
    EXPECT_FALSE(tracker.next_run(true));
}
