/*
 * Checks the small building blocks of the library: character ranges, callbacks, owning pointers,
 * the stream wrapper, singletons and the process id. Ownership is observed from outside, through
 * functors and tracked objects that count their deletions; inner blocks end the owners' lives
 * before the last expectations read the counters. Threads copy and drop callbacks to put the
 * shared count under load, and a forked child reports through its exit status.
 */
#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/detail/owning_ptr.hpp>
#include <quort/test/detail/shared_holder.hpp>
#include <quort/test/detail/singleton.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include "foundation/first_use.hpp"
#include "foundation/process_id.hpp"
#include "foundation/singleton_instance.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace quort::unit_test;

TEST(basic_cstring, empty_ranges_point_at_the_shared_null_text)
{
    const_string from_nothing;
    const_string from_null(static_cast<char const*>(nullptr));
    for (const_string s : {from_nothing, from_null}) {
        EXPECT_EQ(s.size(), 0u);
        EXPECT_TRUE(s.is_empty());
        // Both ways of making a range from nothing begin at the same static text rather than at
        // null, so begin() can be compared and read without a null check.
        EXPECT_EQ(s.begin(), const_string::null_str());
        EXPECT_EQ(s.at(0), '\0');
    }
    EXPECT_TRUE(const_string("").is_empty());
}

TEST(basic_cstring, at_is_checked_and_subscript_is_not)
{
    char const text[] = "abc";
    const_string s(text);
    EXPECT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1], 'b');
    EXPECT_EQ(s.at(2), 'c');
    EXPECT_EQ(s.at(3), '\0');
    // text[2] is 'c', so only the check against the range's size can give '\0' here. In the line
    // above, index 3 is also where the array's own terminator stands.
    EXPECT_EQ(const_string(text, text + 2).at(2), '\0') << "at stops at the range, not at a NUL";
}

TEST(basic_cstring, drop_front_never_passes_the_end)
{
    char const text[] = "x";
    const_string s(text);
    char const* const old_end = s.end();
    s.drop_front(0);
    EXPECT_EQ(s.size(), 1u);
    // Asks for two characters of a range that holds one: the start is held at the old end, not
    // moved one past it.
    s.drop_front(2);
    EXPECT_TRUE(s.is_empty());
    EXPECT_EQ(s.begin(), old_end);

    const_string word("word");
    EXPECT_EQ(word.drop_front(1), "ord");
}

TEST(basic_cstring, equality_needs_the_same_size_and_characters)
{
    std::string const abc = "abc";
    EXPECT_TRUE(const_string("abc") == const_string(abc));
    EXPECT_TRUE(const_string("abc") == abc);
    EXPECT_TRUE(abc == const_string("abc"));
    EXPECT_TRUE(const_string("abc") != const_string("abcd"));
    EXPECT_TRUE(const_string("abc") != const_string("abd"));
    EXPECT_FALSE(const_string("abc") != abc);
}

// Size decides first and characters only between equal sizes, so this is not dictionary order:
// "zz" comes before "aaa" because 2 is less than 3, while "ab" comes before "ac" by its second
// character.
TEST(basic_cstring, shorter_ranges_order_first)
{
    struct {
        char const* x;
        char const* y;
        bool less;
    } const rows[] = {
        {"zz", "aaa", true}, {"aaa", "zz", false}, {"ab", "ac", true},
        {"ac", "ab", false}, {"ab", "ab", false},  {"z", "aa", true},
    };
    for (auto const& r : rows)
        EXPECT_EQ(const_string(r.x) < const_string(r.y), r.less) << r.x << " < " << r.y;
}

TEST(basic_cstring, output_writes_the_range_with_width_and_fill)
{
    char const text[] = "abcde";
    std::ostringstream os;
    os.width(5);
    os.fill('*');
    // The width of 5 pads the three characters with two fills and is used up by that output; were
    // it still set, '|' would be padded too.
    os << const_string(text, text + 3) << '|' << const_string(text);
    EXPECT_EQ(os.str(), "**abc|abcde");
    EXPECT_EQ(std::string(const_string(text, text + 2).begin(), 2), "ab");
}

namespace {

// Plain ints, although one test runs threads: copies of a callback share its functor, so those
// threads neither construct nor destroy one.
int s_live_functors = 0;
int s_deleted_functors = 0;

struct counted_functor {
    counted_functor() { ++s_live_functors; }
    // Declared so that copies are counted as well. With it there is no implicit move, so every
    // functor that the destructor subtracts was added by one of these two constructors.
    counted_functor(counted_functor const&) { ++s_live_functors; }
    ~counted_functor()
    {
        --s_live_functors;
        ++s_deleted_functors;
    }
    int operator()() const { return 7; }
};

} // namespace

TEST(callback0, copies_share_one_implementation_deleted_with_the_last)
{
    s_deleted_functors = 0;
    {
        auto* first = new callback0<int>(counted_functor());
        // Both baselines are taken after the callback is built, because the temporary functor
        // passed to it has already been counted and deleted by then.
        int const alive = s_live_functors;
        int const deleted_before = s_deleted_functors;
        callback0<int> second(*first);
        EXPECT_EQ(s_live_functors, alive) << "a copy shares the implementation";
        // The original goes first, so the calls below run on an implementation held by the copy
        // alone.
        delete first;
        EXPECT_EQ(s_deleted_functors, deleted_before) << "the implementation outlives the first copy";
        EXPECT_EQ(second(), 7);
        EXPECT_EQ(second(), 7);
    }
    EXPECT_EQ(s_live_functors, 0);
}

// Four threads each make and drop 10000 copies while the original keeps its own share. A lost
// increment would let some drop reach zero early and delete the functor under the original,
// leaving 0 live functors instead of 1.
TEST(callback0, copies_on_many_threads_keep_the_count_right)
{
    callback0<int> original{counted_functor()};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&original] {
            for (int i = 0; i < 10000; ++i) {
                callback0<int> copy(original);
                (void)copy;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(original(), 7);
    EXPECT_EQ(s_live_functors, 1);
}

namespace {

std::size_t const writer_count = 4;
// The slot the calling thread's call of a slot_writer writes.
thread_local std::size_t t_slot = 0;

// Each thread writes its own slot through its copy of the callback before
// it drops the copy; whichever copy goes last deletes the functor, which
// reads every slot then.
struct slot_writer {
    // The parentheses after the array zero the slots, so each sum starts from 0.
    explicit slot_writer(int* sum) : slots(new int[writer_count]()), sum_when_deleted(sum) {}
    // The destructor suppresses the implicit move, and the unique_ptr rules out copying, so the
    // move is declared to let the functor be handed into the callback.
    slot_writer(slot_writer&&) = default;
    ~slot_writer()
    {
        // A moved-from functor has no slots. Returning here leaves the sum to be written only by
        // the object that ended up with the array.
        if (!slots)
            return;
        int sum = 0;
        for (std::size_t i = 0; i < writer_count; ++i)
            sum += slots[i];
        *sum_when_deleted = sum;
    }
    // Adds the slot number plus one, so four threads leave 1, 2, 3 and 4. The slots are plain
    // ints, so the ordering between a write here and the read in the destructor must come from the
    // callback's count.
    int operator()() const { return slots[t_slot] += static_cast<int>(t_slot) + 1; }

    std::unique_ptr<int[]> slots;
    int* sum_when_deleted;
};

} // namespace

// Under the thread sanitizer, the deletion on whichever thread drops the
// last copy must see every write made through the other copies.
TEST(callback0, the_last_copy_dropped_on_any_thread_sees_every_write_through_the_others)
{
    for (int round = 0; round < 200; ++round) {
        // No sum of slots is negative, so -1 still standing at the end means the functor was never
        // deleted.
        int sum_when_deleted = -1;
        auto* original = new callback0<int>(slot_writer(&sum_when_deleted));
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < writer_count; ++t)
            threads.emplace_back([copy = *original, t, &go]() mutable {
                t_slot = t;
                // Holds the threads until all have been created, so that their calls and drops
                // overlap. This flag orders the main thread before the workers, not the workers
                // among themselves.
                while (!go.load(std::memory_order_acquire))
                    std::this_thread::yield();
                copy();
                // Assigning an empty callback drops this thread's share inside the body, right
                // after its write.
                copy = callback0<int>();
            });
        // Gone before the threads are let loose, so that the last share is dropped by one of them
        // and not by the main thread.
        delete original;
        go.store(true, std::memory_order_release);
        for (std::thread& t : threads)
            t.join();
        // With four writers this is 4 * 5 / 2 = 10, the sum of 1 to 4. A smaller sum would mean
        // that the deletion missed a write.
        EXPECT_EQ(sum_when_deleted, static_cast<int>(writer_count * (writer_count + 1) / 2)) << "round " << round;
    }
}

namespace {

// Counts its deletions in the counter it was given.
struct tracked {
    explicit tracked(int& deletions) : m_deletions(deletions) {}
    ~tracked() { ++m_deletions; }
    // A reference, so the counter must outlive the object; the tests declare their counters
    // outside the block that holds the owners.
    int& m_deletions;
};

} // namespace

TEST(shared_holder, the_object_goes_with_its_last_owner_only)
{
    int first_deleted = 0;
    int second_deleted = 0;
    {
        quort::detail::shared_holder<tracked> a(new tracked(first_deleted));
        {
            quort::detail::shared_holder<tracked> b(a);
            quort::detail::shared_holder<tracked> c;
            c = b;
            quort::detail::shared_holder<tracked> const& same = c;
            // Self-assignment, through a reference as in the owning_ptr test. It must leave the
            // count unchanged, so that when b and c go at the end of this block, a still owns the
            // object.
            c = same;
            EXPECT_EQ(c.get(), a.get());
        }
        EXPECT_EQ(first_deleted, 0) << "copies and assignments leave the count where it was";
        quort::detail::shared_holder<tracked> other(new tracked(second_deleted));
        // By now a is the only owner of the first object, which is therefore deleted here.
        // Afterwards a and other share the second, and the end of the block must delete it once,
        // not twice.
        a = other;
        EXPECT_EQ(first_deleted, 1) << "assigning over the last owner deletes its object";
        EXPECT_EQ(second_deleted, 0);
    }
    EXPECT_EQ(first_deleted, 1);
    EXPECT_EQ(second_deleted, 1);
}

TEST(owning_ptr, deletes_what_it_owns_once)
{
    int first_deleted = 0;
    int second_deleted = 0;
    {
        quort::detail::owning_ptr<tracked> p;
        EXPECT_FALSE(p);
        p.reset(new tracked(first_deleted));
        p = std::make_unique<tracked>(second_deleted);
        EXPECT_EQ(first_deleted, 1);
        // The member is a reference, so its address is that of the counter, which tells which of
        // the two objects p now holds.
        EXPECT_EQ(&p->m_deletions, &second_deleted);
    }
    EXPECT_EQ(first_deleted, 1);
    EXPECT_EQ(second_deleted, 1);
}

// One object passes from a to b to c, and each source must be left empty, or the object would be
// deleted more than once at the end of the block.
TEST(owning_ptr, moving_hands_the_object_on)
{
    int first_deleted = 0;
    int second_deleted = 0;
    {
        quort::detail::owning_ptr<tracked> a(new tracked(first_deleted));
        tracked* const first = a.get();
        quort::detail::owning_ptr<tracked> b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(b.get(), first);

        quort::detail::owning_ptr<tracked> c(new tracked(second_deleted));
        c = std::move(b);
        EXPECT_EQ(second_deleted, 1) << "the object assigned over goes at once";
        EXPECT_FALSE(b);
        EXPECT_EQ(c.get(), first);

        // Through a reference, so that the compiler does not warn of the self-move it sees.
        quort::detail::owning_ptr<tracked>& same = c;
        // A move that emptied its source last would lose the object here, and one that first
        // deleted the target's object would leave a dangling pointer.
        c = std::move(same);
        EXPECT_EQ(c.get(), first);
        EXPECT_EQ(first_deleted, 0);
    }
    EXPECT_EQ(first_deleted, 1);
    EXPECT_EQ(second_deleted, 1);
}

TEST(owning_ptr, takes_the_object_of_an_rvalue_unique_ptr)
{
    int first_deleted = 0;
    int second_deleted = 0;
    {
        quort::detail::owning_ptr<tracked> p(new tracked(first_deleted));
        auto named = std::make_unique<tracked>(second_deleted);
        tracked* const second = named.get();
        // Ownership passes out of the unique_ptr: p deletes its old object at once, and named is
        // left null so that only p deletes the second.
        p = std::move(named);
        EXPECT_EQ(first_deleted, 1);
        EXPECT_EQ(named, nullptr);
        EXPECT_EQ(p.get(), second);
    }
    EXPECT_EQ(first_deleted, 1);
    EXPECT_EQ(second_deleted, 1);
}

TEST(callback0, a_body_returning_nothing_gives_unused)
{
    int calls = 0;
    // The lambda returns void, yet the callback's call still yields a value of type unused, so
    // callers can handle bodies with and without a result alike.
    callback0<ut_detail::unused> body([&calls] { ++calls; });
    ut_detail::unused u = body();
    (void)u;
    EXPECT_EQ(calls, 1);
}

TEST(wrap_stringstream, str_returns_everything_written)
{
    quort::wrap_stringstream ws;
    ws << "abc" << 5;
    EXPECT_EQ(ws.str(), "abc5");
    // Asked twice, because reading the text must not consume it.
    EXPECT_EQ(ws.str(), "abc5");
}

namespace {
// Passes itself as the template argument, which gives the type an instance of its own.
struct only_one : singleton<only_one> {
    int value = 0;
};
} // namespace

TEST(singleton, instance_is_always_the_same_object)
{
    only_one::instance().value = 3;
    EXPECT_EQ(&only_one::instance(), &only_one::instance());
    EXPECT_EQ(only_one::instance().value, 3);
}

namespace {
// Two separate holders of the same type: each keeps its own pointer, and both must lead to the one
// instance.
first_use<only_one> s_first_only_one;
first_use<only_one> s_second_only_one;
} // namespace

TEST(first_use, reaches_the_one_instance_of_its_type)
{
    EXPECT_EQ(&s_first_only_one.get(), &only_one::instance());
    EXPECT_EQ(&s_second_only_one.get(), &only_one::instance());
    EXPECT_EQ(&s_first_only_one.get(), &s_first_only_one.get()) << "after first use, from the kept pointer";
}

TEST(process_id, is_the_callers_own_in_the_child_of_a_fork_too)
{
    // Asked before the fork, so that an id remembered from this call would be the wrong one in the
    // child.
    pid_t const parent = ut_detail::current_process_id();
    EXPECT_EQ(parent, getpid());
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pid_t const own = ut_detail::current_process_id();
        // The child reports by exit status, since a failed expectation there would be recorded
        // only in its own copy of the test state. _exit skips the exit handlers and the flushing
        // of stream buffers inherited from the parent.
        _exit(own == getpid() && own != parent ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ut_detail::current_process_id(), parent);
}
