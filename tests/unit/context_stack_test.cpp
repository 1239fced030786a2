// The contexts of the calling thread: their order, when their messages are
// composed, what a test case's scope puts back, and where the line of the
// sections open comes among them.
#include <quort/test/context.hpp>
#include <quort/test/section.hpp>

#include "running/context_stack.hpp"
#include "running/sections.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace quort::unit_test;
using texts = std::vector<std::string>;

// Each scope leaves the list when its block ends. QUORT_CONTEXT covers only the statement after
// it, here a block, so "middle" goes together with "inner" while "outer 1" stays.
TEST(context_stack, lists_the_scopes_that_hold_outermost_first)
{
    EXPECT_TRUE(ut_detail::active_contexts().empty());
    {
        QUORT_INFO("outer " << 1);
        QUORT_CONTEXT("middle")
        {
            QUORT_INFO("inner");
            EXPECT_EQ(ut_detail::active_contexts(), (texts{"outer 1", "middle", "inner"}));
        }
        EXPECT_EQ(ut_detail::active_contexts(), (texts{"outer 1"}));
    }
    EXPECT_TRUE(ut_detail::active_contexts().empty());
}

TEST(context_stack, holds_for_one_statement_after_QUORT_CONTEXT)
{
    // Filled inside the single statement that the context covers, and compared after the context
    // has gone.
    texts seen;
    QUORT_CONTEXT("once")
    seen = ut_detail::active_contexts();
    EXPECT_EQ(seen, (texts{"once"}));
    EXPECT_TRUE(ut_detail::active_contexts().empty());
}

TEST(context_stack, composes_a_message_only_when_asked_and_anew_each_time)
{
    int composed = 0;
    auto counted = [&] { return ++composed; };
    // Three scopes open and close here without anyone asking for their messages, so counted() is
    // never called and the count stays 0.
    for (int i = 0; i < 3; ++i) {
        QUORT_INFO("row " << i << ", composed " << counted());
    }
    QUORT_INFO("composed " << counted());
    EXPECT_EQ(composed, 0);
    // Each listing composes the message again, so the same scope reads 1 here and 2 on the next
    // line.
    EXPECT_EQ(ut_detail::active_contexts(), (texts{"composed 1"}));
    EXPECT_EQ(ut_detail::active_contexts(), (texts{"composed 2"}));
}

TEST(context_stack, is_per_thread)
{
    QUORT_INFO("main");
    texts on_worker;
    std::thread worker([&] {
        QUORT_INFO("worker");
        on_worker = ut_detail::active_contexts();
    });
    // The worker writes on_worker, so it must have ended before the main thread reads it.
    worker.join();
    EXPECT_EQ(on_worker, (texts{"worker"}));
    EXPECT_EQ(ut_detail::active_contexts(), (texts{"main"}));
}

TEST(context_stack, a_case_s_own_context_comes_first_while_its_scope_lasts)
{
    // Declared outside the scope below, because set_case_context is given its address and the
    // message is composed from it at each listing.
    ut_detail::context_frame const sample(
        [](ut_detail::context_frame const&, quort::wrap_stringstream& out) { out << "sample: 3"; });
    QUORT_INFO("before the case");
    {
        ut_detail::case_context_scope const scope;
        ut_detail::set_case_context(&sample);
        QUORT_INFO("in the body");
        EXPECT_EQ(ut_detail::active_contexts(), (texts{"sample: 3", "before the case", "in the body"}));
        // Leaves out "in the body", which was opened after the scope began.
        EXPECT_EQ(ut_detail::case_start_contexts(), (texts{"sample: 3", "before the case"}));
    }
    EXPECT_EQ(ut_detail::active_contexts(), (texts{"before the case"}));
}

TEST(context_stack, the_end_of_a_body_forgets_scopes_a_long_jump_left_open)
{
    ut_detail::case_context_scope scope;
    // A scope whose destructor never runs, as after a fatal signal.
    alignas(ut_detail::context_frame) unsigned char storage[64];
    auto message = [](quort::wrap_stringstream& out) { out << "left open"; };
    using frame = ut_detail::scoped_context<decltype(message)>;
    // The frame is built in raw storage, so it must fit into those 64 bytes.
    static_assert(sizeof(frame) <= sizeof(storage));
    new (storage) frame(message);
    EXPECT_EQ(ut_detail::active_contexts(), (texts{"left open"}));
    // Drops the frame whose destructor never ran. It must come before storage goes away, or the
    // list would still lead to a dead frame.
    scope.body_ended();
    EXPECT_TRUE(ut_detail::active_contexts().empty());
}

TEST(context_stack, a_printer_that_throws_ends_the_messages_there_or_goes_on)
{
    QUORT_INFO("before");
    // The lambda runs only when the message is composed, so opening the scope does not throw. Its
    // return after the throw gives it a type that can be streamed.
    QUORT_INFO("cannot print" << [] {
        throw std::runtime_error("cannot print a row");
        return 0;
    }());
    QUORT_INFO("after");
    std::exception_ptr failure;
    // With a place for the exception, the messages composed so far are returned and "after" is not
    // reached. Without one, as in the last line, the exception goes on to the caller.
    EXPECT_EQ(ut_detail::active_contexts(&failure), (texts{"before"}));
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
    EXPECT_THROW(ut_detail::active_contexts(), std::runtime_error);
}

TEST(context_stack, replayed_contexts_stand_for_the_thread_s_while_set)
{
    QUORT_INFO("here");
    // The first list answers active_contexts() and the second case_start_contexts(). It must stay
    // alive until replay_contexts(nullptr) brings back the thread's own contexts.
    ut_detail::replayed_contexts const sent{{"sample: 3", "sent"}, {"sample: 3"}};
    ut_detail::replay_contexts(&sent);
    EXPECT_EQ(ut_detail::active_contexts(), (texts{"sample: 3", "sent"}));
    EXPECT_EQ(ut_detail::case_start_contexts(), (texts{"sample: 3"}));
    ut_detail::replay_contexts(nullptr);
    EXPECT_EQ(ut_detail::active_contexts(), (texts{"here"}));
}

TEST(context_stack, shows_the_open_sections_after_the_scopes_around_the_outermost)
{
    ut_detail::case_sections_slot sections;
    ut_detail::section_run_scope const in_sections(sections);
    QUORT_INFO("around");
    // A section may be passed over, and then the expectation inside would never run; the flag
    // makes that a failure.
    bool entered = false;
    QUORT_SECTION("outer")
    {
        QUORT_INFO("between");
        QUORT_SECTION("inner " << 2)
        {
            QUORT_INFO("inside");
            // The open sections share one line, placed where the outermost began. That is why
            // "inner 2" stands ahead of "between", although it was opened later.
            EXPECT_EQ(ut_detail::active_contexts(), (texts{"around", "section: outer / inner 2", "between", "inside"}));
            entered = true;
        }
    }
    EXPECT_TRUE(entered);
    EXPECT_EQ(ut_detail::active_contexts(), (texts{"around"}));
}

TEST(context_stack, an_ending_failure_shows_the_sections_it_left)
{
    ut_detail::case_sections_slot sections;
    ut_detail::section_run_scope const in_sections(sections);
    ut_detail::case_context_scope const scope;
    try {
        QUORT_SECTION("throws") { throw 1; }
    } catch (int) {
    }
    EXPECT_TRUE(ut_detail::active_contexts().empty());
    // The throw has closed the section, so the active list is empty, but the start list still
    // names the section that the exception left.
    EXPECT_EQ(ut_detail::case_start_contexts(), (texts{"section: throws"}));
}
