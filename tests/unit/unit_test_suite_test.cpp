/*
 * Checks how test units are built, added to suites and traversed. Small trees are made by hand,
 * and a recording visitor turns each traversal into a list of strings, so an expected order reads
 * as plain text. Later tests turn on random ordering through a shared setting and reseed rand()
 * just before each traversal they compare, because a traversal uses up draws from that global
 * generator. The helper that turns the setting on also turns it off, so tests that expect stored
 * order are not disturbed.
 */
#include <quort/test/framework.hpp>
#include <quort/test/test_tree_visitor.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "../support/random_setting.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace quort::unit_test;

using quort_tests::set_random_setting;

namespace {

void nothing() {}

test_case* make_case(char const* name) { return new test_case(name, callback0<ut_detail::unused>(&nothing)); }

// Records the calls a traversal makes.
struct order_visitor : test_tree_visitor {
    void visit(test_case const& tc) override { calls.push_back(tc.name); }
    // The start is recorded before the answer is given, so a refused suite still leaves its
    // "start" entry in calls.
    bool test_suite_start(test_suite const& ts) override
    {
        calls.push_back("start " + ts.name);
        return ts.name != refused;
    }
    void test_suite_finish(test_suite const& ts) override { calls.push_back("finish " + ts.name); }

    std::string refused;
    std::vector<std::string> calls;
};

// Records the case first and throws afterwards, so "deep" shows in calls as the last case reached.
struct aborting_visitor : order_visitor {
    void visit(test_case const& tc) override
    {
        order_visitor::visit(tc);
        if (tc.name == "deep")
            throw test_aborted();
    }
};

// Hands out gen1, then gen2, then null. The count stops at 2, so a further call would give null
// again. It is mutable because next_unit() is const.
struct two_then_null : test_unit_generator {
    test_unit* next_unit() const override
    {
        if (made == 2)
            return nullptr;
        ++made;
        return make_case(made == 1 ? "gen1" : "gen2");
    }
    mutable int made = 0;
};

} // namespace

TEST(test_unit, new_units_have_kind_names_and_zero_limits)
{
    test_case* tc = make_case("c");
    test_suite* ts = new test_suite("s");

    EXPECT_EQ(tc->type_name, "case");
    EXPECT_EQ(ts->type_name, "suite");
    EXPECT_EQ(tc->type, case_unit);
    EXPECT_EQ(ts->type, suite_unit);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (test_unit* tu : {static_cast<test_unit*>(tc), static_cast<test_unit*>(ts)}) {
        EXPECT_EQ(tu->timeout, 0u);
        EXPECT_EQ(tu->expected_failures, 0u);
        EXPECT_NE(tu->id, invalid_unit_id);
    }
    // Ids are split at 0x10000: suites lie below it, cases at or above it.
    EXPECT_TRUE(tc->id >= 0x10000u);
    EXPECT_TRUE(ts->id < 0x10000u);
}

// Without further arguments a unit keeps its own values; nonzero arguments replace them, and zeros
// leave them alone. The suite sums what its units end up with: 5 from own, then 3 rather than 5
// from given, which makes 8.
TEST(test_suite, add_keeps_or_overrides_expected_failures_and_timeout)
{
    test_suite* ts = new test_suite("s");
    test_case* own = make_case("own");
    own->expected_failures = 5;
    ts->add(own);
    EXPECT_EQ(own->expected_failures, 5u);
    EXPECT_EQ(ts->expected_failures, 5u);

    test_case* given = make_case("given");
    given->expected_failures = 5;
    ts->add(given, 3, 7);
    EXPECT_EQ(given->expected_failures, 3u);
    EXPECT_EQ(given->timeout, 7u);
    EXPECT_EQ(ts->expected_failures, 8u);

    test_case* kept = make_case("kept");
    kept->timeout = 4;
    ts->add(kept, 0, 0);
    EXPECT_EQ(kept->timeout, 4u);
}

TEST(test_suite, later_additions_to_a_child_suite_are_not_carried_up)
{
    test_suite* parent = new test_suite("parent");
    test_suite* child = new test_suite("child");
    // The parent takes the child's total at this moment, which is 0. The 4 failures added next
    // reach the child only.
    parent->add(child);
    child->add(make_case("c"), 4);
    EXPECT_EQ(child->expected_failures, 4u);
    EXPECT_EQ(parent->expected_failures, 0u);
}

TEST(test_suite, generator_units_are_added_until_null)
{
    test_suite* ts = new test_suite("gen");
    two_then_null gen;
    ts->add(gen, 9);

    order_visitor v;
    traverse_test_tree(*ts, v);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"start gen", "gen1", "gen2", "finish gen"}));
    // A count of 2 means both units were made and the generator was asked until it gave null,
    // since only its non-null answers raise the count.
    EXPECT_EQ(gen.made, 2);
}

TEST(normalize_test_case_name, drops_one_leading_ampersand_only)
{
    struct {
        char const* in;
        char const* out;
    } const cases[] = {
        {"&my_test", "my_test"},
        {"&&my_test", "&my_test"},
        {"my&test", "my&test"},
        {"test_main_caller( argc, argv )", "test_main_caller( argc, argv )"},
        {"", ""},
    };
    // The input is streamed as well, so a failure tells which row it came from.
    for (auto const& c : cases)
        EXPECT_EQ(ut_detail::normalize_test_case_name(c.in), c.out) << c.in;
}

TEST(traverse_test_tree, visits_depth_first_in_stored_order)
{
    test_suite* S = new test_suite("S");
    test_suite* T = new test_suite("T");
    test_case* A = make_case("A");
    S->add(A);
    S->add(T);
    T->add(make_case("B"));
    // A is added a second time on purpose: it is visited once for each place it holds, so the
    // counter sees A, B and A, which makes 3.
    S->add(A);

    order_visitor v;
    traverse_test_tree(S->id, v);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"start S", "A", "start T", "B", "finish T", "A", "finish S"}));

    test_case_counter counter;
    traverse_test_tree(*S, counter);
    EXPECT_EQ(counter.count, 3u);

    test_case_counter single;
    traverse_test_tree(A->id, single);
    EXPECT_EQ(single.count, 1u);
}

TEST(traverse_test_tree, a_refused_suite_is_neither_entered_nor_finished)
{
    test_suite* S = new test_suite("S");
    test_suite* T = new test_suite("T");
    test_suite* E = new test_suite("E");
    S->add(T);
    T->add(make_case("B"));
    S->add(E);
    S->add(make_case("C"));

    order_visitor v;
    // Refusing T must drop both B and "finish T", while its siblings go on. E has no children but
    // is entered, so it still gets a start and a finish.
    v.refused = "T";
    traverse_test_tree(*S, v);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"start S", "start T", "start E", "finish E", "C", "finish S"}));
}

// The abort unwinds from the inside out: inner is finished before outer, the remaining cases are
// skipped, and the exception still reaches the caller.
TEST(traverse_test_tree, test_aborted_finishes_every_entered_suite)
{
    test_suite* outer = new test_suite("outer");
    test_suite* inner = new test_suite("inner");
    outer->add(inner);
    inner->add(make_case("deep"));
    inner->add(make_case("never"));
    outer->add(make_case("never either"));

    aborting_visitor v;
    EXPECT_THROW(traverse_test_tree(*outer, v), test_aborted);
    EXPECT_EQ(v.calls,
              (std::vector<std::string>{"start outer", "start inner", "deep", "finish inner", "finish outer"}));
}

// Only test_aborted triggers the finish calls. An int thrown from visit() leaves S started but not
// finished.
TEST(traverse_test_tree, other_exceptions_pass_without_finish)
{
    struct throwing : order_visitor {
        void visit(test_case const&) override { throw 42; }
    } v;
    test_suite* S = new test_suite("S");
    S->add(make_case("x"));
    EXPECT_THROW(traverse_test_tree(*S, v), int);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"start S"}));
}

TEST(traverse_test_tree, the_id_alone_decides_the_kind)
{
    test_suite* S = new test_suite("S");
    test_case* c = make_case("c");
    order_visitor v;
    // 0xFFFF falls in the range for suites and 0x17FFF in the range for cases. Neither belongs to
    // a unit made here, so each lookup must throw, and nothing is recorded before the two valid
    // ids.
    EXPECT_THROW(traverse_test_tree(0xFFFFu, v), std::logic_error);
    EXPECT_THROW(traverse_test_tree(0x10000u + 0x7FFFu, v), std::logic_error);
    traverse_test_tree(c->id, v);
    traverse_test_tree(S->id, v);
    EXPECT_EQ(v.calls, (std::vector<std::string>{"c", "start S", "finish S"}));
}

namespace {

// A suite of six cases, c0 to c5, and what a traversal of it calls.
test_suite* six_cases()
{
    test_suite* S = new test_suite("shuffled");
    // The temporary string lives until the end of the statement, so its characters are still valid
    // while the case is constructed.
    for (int i = 0; i < 6; ++i)
        S->add(make_case(("c" + std::to_string(i)).c_str()));
    return S;
}

std::vector<std::string> traversal_of(test_suite const& S)
{
    order_visitor v;
    traverse_test_tree(S, v);
    return v.calls;
}

// Runs f with the random order on, then turns it off again.
template <typename F>
void with_random_order(F f)
{
    // A failed ASSERT inside f returns from f alone, so the reset below still runs.
    set_random_setting("--random=77");
    f();
    set_random_setting("--random=0");
}

} // namespace

TEST(traverse_test_tree, a_seed_gives_the_same_permutation_of_the_children_every_time)
{
    test_suite const* S = six_cases();
    std::vector<std::string> first, second;
    with_random_order([&] {
        for (unsigned seed : {1u, 77u, 4000000000u}) {
            std::srand(seed);
            first = traversal_of(*S);
            std::srand(seed);
            second = traversal_of(*S);
            EXPECT_EQ(first, second) << "seed " << seed;

            // This must be an ASSERT: front(), back() and the trimmed range below need a list that
            // is not empty. Eight is six cases plus the start and finish of the suite.
            ASSERT_EQ(first.size(), 8u);
            EXPECT_EQ(first.front(), "start shuffled");
            EXPECT_EQ(first.back(), "finish shuffled");
            // The start and finish entries are cut off and the rest sorted, which shows that no
            // case was lost or repeated, whatever the order.
            std::vector<std::string> cases(first.begin() + 1, first.end() - 1);
            std::sort(cases.begin(), cases.end());
            EXPECT_EQ(cases, (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4", "c5"})) << "seed " << seed;
        }
    });
}

// The order glibc's rand() gives after srand(77): its first draws are
// 164215730, 618066554, 1684787909, 1344374482 and 1927109293, so the swaps
// for i = 1 to 5 are with j = 0, 2, 1, 2 and 1.
TEST(traverse_test_tree, seed_77_gives_a_fixed_order)
{
    // Each j is the draw modulo i + 1, as in 618066554 % 3 = 2. From c0 c1 c2 c3 c4 c5 the swaps
    // give c1 c0 c2 c3 c4 c5, no change, c1 c3 c2 c0 c4 c5, c1 c3 c4 c0 c2 c5 and finally c1 c5 c4
    // c0 c2 c3.
    test_suite const* S = six_cases();
    with_random_order([&] {
        std::srand(77);
        EXPECT_EQ(traversal_of(*S),
                  (std::vector<std::string>{"start shuffled", "c1", "c5", "c4", "c0", "c2", "c3", "finish shuffled"}));
    });
}

// n children take n - 1 draws; a suite with one child takes none.
TEST(traverse_test_tree, a_shuffle_draws_once_per_child_after_the_first)
{
    test_suite const* S = six_cases();
    test_suite* one = new test_suite("one");
    one->add(make_case("only"));

    // The sequence is sampled first. After reseeding with the same value, the next rand()
    // following a traversal shows how many draws it took: draws[0] means none, draws[5] means
    // five.
    std::srand(77);
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(std::rand());

    with_random_order([&] {
        std::srand(77);
        traversal_of(*one);
        EXPECT_EQ(std::rand(), draws[0]) << "a suite with one child must draw nothing";

        std::srand(77);
        traversal_of(*S);
        EXPECT_EQ(std::rand(), draws[5]);
    });
}

TEST(traverse_test_tree, the_suite_itself_is_never_reordered)
{
    test_suite const* S = six_cases();
    with_random_order([&] {
        std::srand(77);
        traversal_of(*S);
    });
    // Random order is off again here, so this traversal shows the stored order, which the shuffled
    // one must have left as it was.
    EXPECT_EQ(traversal_of(*S),
              (std::vector<std::string>{"start shuffled", "c0", "c1", "c2", "c3", "c4", "c5", "finish shuffled"}));
}
