/*
 * Builds small unit trees and checks the index that walks them, the lookup from a path back to a
 * unit, and the order of registration. The index gives a number to each place in the walk, parents
 * before what they hold, so a unit added to two suites has two places and two paths. The lookup is
 * built from an index and has to accept just the paths the index would write. Where several units
 * share a path, the one registered first wins, whatever order the walk took.
 */
#include "tree/unit_index.hpp"
#include "tree/detail/registration_order.hpp"

#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "../support/random_setting.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

using namespace quort::unit_test;
using ut_detail::unit_index;
using ut_detail::unit_path_lookup;

using quort_tests::set_random_setting;

namespace {

void nothing() {}

test_case* make_case(char const* name) { return new test_case(name, callback0<ut_detail::unused>(&nothing)); }

// Children are arguments and so exist before the suite that holds them. In a nested call the inner
// units are therefore registered first, which matters to the tests that depend on registration
// order.
test_suite* make_suite(char const* name, std::initializer_list<test_unit*> children)
{
    test_suite* suite = new test_suite(name);
    for (test_unit* child : children)
        suite->add(child);
    return suite;
}

} // namespace

TEST(unit_index, writes_each_place_s_path_from_below_the_root_with_names_escaped)
{
    test_case* shared = make_case("shared");
    test_suite* root = make_suite("root", {make_case("plain"),
                                           make_suite("a/b", {make_case("c,d"), make_suite("e*", {make_case("f?")})}),
                                           make_suite("s", {shared}), make_suite("t", {shared})});
    unit_index const index(*root);

    std::vector<std::string> paths;
    // Place 0 is the root, whose path is empty; its name appears in none of the others.
    for (std::size_t at = 0; at < index.places().size(); ++at)
        paths.push_back(index.path(at));
    EXPECT_EQ(paths, (std::vector<std::string>{"", "plain", "a\\/b", "a\\/b/c\\,d", "a\\/b/e\\*", "a\\/b/e\\*/f\\?",
                                               "s", "s/shared", "t", "t/shared"}));
}

TEST(unit_index, gives_each_unit_its_places_in_the_walk_s_order_and_none_outside_the_tree)
{
    test_case* shared = make_case("shared");
    test_case* stray = make_case("stray");
    test_case* once = make_case("once");
    test_case* outside = make_case("outside");
    test_suite* inner = make_suite("inner", {shared});
    // The walk numbers these as 0 root, 1 shared, 2 once, 3 inner, 4 shared, 5 other, 6 shared.
    // That gives shared the places 1, 4 and 6.
    test_suite* root = make_suite("root", {shared, once, inner, make_suite("other", {shared})});
    // This suite and its case are registered like the others but hang below no part of root, so
    // the index must give them no place.
    test_suite* unused = make_suite("unused", {outside});
    unit_index const index(*root);

    struct {
        test_unit const* unit;
        std::vector<std::size_t> places;
    } const cases[] = {
        {root, {0}}, {shared, {1, 4, 6}}, {once, {2}}, {inner, {3}}, {stray, {}}, {outside, {}}, {unused, {}},
    };
    // The places are checked in both directions: from the unit's id to its places, and from each
    // of those back to the unit. The empty() of the range has to agree with what the loop saw.
    for (auto const& c : cases) {
        std::vector<std::size_t> places;
        for (std::size_t const at : index.places_of(c.unit->id))
            places.push_back(at);
        EXPECT_EQ(places, c.places) << c.unit->name;
        EXPECT_EQ(index.places_of(c.unit->id).empty(), c.places.empty()) << c.unit->name;
        for (std::size_t const at : places)
            EXPECT_EQ(index.places()[at].unit, c.unit) << c.unit->name;
    }
    EXPECT_TRUE(index.places_of(invalid_unit_id).empty());
}

TEST(unit_index, gives_each_suite_s_children_and_the_end_of_what_each_place_holds)
{
    test_case* shared = make_case("shared");
    test_suite* deep = make_suite("deep", {make_case("c")});
    test_suite* inner = make_suite("inner", {shared, deep, make_suite("empty", {})});
    test_suite* root = make_suite("root", {inner, shared, make_case("last")});
    unit_index const index(*root);
    // 0 root, 1 inner, 2 shared, 3 deep, 4 c, 5 empty, 6 shared, 7 last

    struct {
        // The end is one past the last place below a unit. Suite inner at 1 holds places 2 to 5,
        // so its end is 6, and a case or an empty suite ends at its own place plus one. Children
        // can thus be found by jumping from end to end: below the root 1, then 6, then 7.
        std::size_t at;
        std::vector<std::size_t> children;
        std::size_t end;
    } const cases[] = {
        {0, {1, 6, 7}, 8}, {1, {2, 3, 5}, 6}, {2, {}, 3}, {3, {4}, 5}, {5, {}, 6}, {7, {}, 8},
    };
    ASSERT_EQ(8u, index.places().size());
    for (auto const& c : cases) {
        std::vector<std::size_t> children;
        for (std::size_t const child : index.children(c.at))
            children.push_back(child);
        EXPECT_EQ(c.children, children) << index.places()[c.at].unit->name;
        EXPECT_EQ(c.end, index.places()[c.at].end) << index.places()[c.at].unit->name;
    }
    // The root is the one place without a parent and says so with a special value, since 0 would
    // name the root itself.
    EXPECT_EQ(unit_index::no_parent, index.places()[0].parent);
    EXPECT_EQ(3u, index.places()[4].parent);
}

TEST(unit_path_lookup, finds_a_unit_by_its_path_exactly_as_written)
{
    test_case* odd = make_case("odd/name");
    test_case* deep = make_case("f?");
    test_suite* suite = make_suite("a,b", {make_suite("e*", {deep})});
    // One case in two suites: both of its paths lead to the same unit.
    test_case* shared = make_case("shared");
    test_suite* root = make_suite("root", {odd, suite, make_suite("s", {shared}), make_suite("t", {shared})});
    unit_index const index(*root);
    unit_path_lookup const lookup(index);

    struct {
        char const* path;
        test_unit const* found;
    } const cases[] = {
        {"odd\\/name", odd},
        {"a\\,b", suite},
        {"a\\,b/e\\*/f\\?", deep},
        {"t/shared", shared},
        {"s/shared", shared},
        // Not as the path writes it: a separator, no escape, an escaped
        // separator, a name cut short, the root's own name.
        {"odd/name", nullptr},
        {"a,b", nullptr},
        {"a\\,b\\/e\\*", nullptr},
        {"a\\,b/e", nullptr},
        {"a\\,b/", nullptr},
        {"root", nullptr},
        {"", nullptr},
    };
    for (auto const& c : cases)
        EXPECT_EQ(lookup.find(c.path), c.found) << c.path;
}

TEST(unit_path_lookup, of_units_sharing_a_path_finds_the_first_registered)
{
    // A unit counts as registered when it is constructed, not when it is added to a suite. These
    // lines fix that order, and the root below adds the units in another one.
    test_case* older_case = make_case("twin");
    test_case* newer_case = make_case("twin");
    // A case and a suite may share a name as well. For "x" the case is older and for "y" the suite
    // is, so preferring one kind over the other would fail one of them.
    test_case* case_before_suite = make_case("x");
    test_suite* suite_after_case = make_suite("x", {});
    test_suite* suite_before_case = make_suite("y", {});
    test_case* case_after_suite = make_case("y");
    // Both suites "p" hold a case "q": the one registered first is in the
    // suite registered later.
    test_case* older_q = make_case("q");
    test_suite* older_p = make_suite("p", {make_case("q")});
    // The suite "p" found must be older_p, yet "p/q" must lead into newer_p, because older_q was
    // made first. A lookup that settled on one suite "p" and then searched it would return the
    // wrong case.
    test_suite* newer_p = make_suite("p", {older_q});
    test_suite* root = make_suite("root", {newer_case, older_case, suite_after_case, case_before_suite,
                                           case_after_suite, suite_before_case, newer_p, older_p});

    // In the stored order, and in random ones, which change the order of the
    // places but not which unit was registered first.
    int older_places_second = 0;
    for (unsigned int seed = 0; seed < 8; ++seed) {
        // Seed 0 keeps the stored order and the other seven shuffle. The setting and the seed are
        // in place before the index is built, so that they can shape its walk.
        set_random_setting(seed == 0 ? "--random=0" : "--random=2");
        std::srand(seed);
        unit_index const index(*root);
        unit_path_lookup const lookup(index);
        EXPECT_EQ(lookup.find("twin"), older_case) << seed;
        EXPECT_EQ(lookup.find("x"), case_before_suite) << seed;
        EXPECT_EQ(lookup.find("y"), suite_before_case) << seed;
        EXPECT_EQ(lookup.find("p"), older_p) << seed;
        EXPECT_EQ(lookup.find("p/q"), older_q) << seed;
        // The comparison adds 1 when the older twin stands later in the walk. Without such an
        // order, the lookups above could pass by simply taking the first place.
        older_places_second += index.places_of(older_case->id).front() > index.places_of(newer_case->id).front();
    }
    // The setting outlives this test, so it is put back for those that run after it.
    set_random_setting("--random=0");
    // Some of the orders put the twin registered later first.
    EXPECT_GT(older_places_second, 0);
}

TEST(registration_order, orders_units_of_either_kind_by_when_they_were_registered)
{
    // One statement per unit, because the order in which function arguments are evaluated is not
    // fixed. Cases and suites alternate so that ids of both kinds are compared with each other.
    unit_id const first_case = make_case("c1")->id;
    unit_id const first_suite = make_suite("s1", {})->id;
    unit_id const second_case = make_case("c2")->id;
    unit_id const second_suite = make_suite("s2", {})->id;
    unit_id const in_order[] = {first_case, first_suite, second_case, second_suite};

    // The pairs with i equal to j are included: a unit is not registered before itself, as a
    // strict order needs.
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            EXPECT_EQ(ut_detail::registered_before(in_order[i], in_order[j]), i < j) << i << " before " << j;
}
