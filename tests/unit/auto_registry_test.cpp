// Units registered at namespace scope join a master suite after what it
// holds, in declaration order, with their decorators and their suites'
// defaults.
#include <quort/test/registration.hpp>
#include <quort/test/test_tree_visitor.hpp>

#include "registration/auto_registry.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include <unistd.h>

namespace ut = quort::unit_test;

QUORT_AUTO_TEST_CASE(first) {}

// Both decorators are defaults for the units inside: a case without its own shows timeout=7 and
// label=slow in the printed tree.
QUORT_AUTO_TEST_SUITE(outer, ut::timeout(7), ut::label("slow"))
QUORT_AUTO_TEST_CASE(inherits) {}
// Its own values replace the suite's defaults. The timeout is 3 instead of 7, and the labels are
// fast and db, without slow.
QUORT_AUTO_TEST_CASE(own, ut::timeout(3), ut::label("fast"), ut::label("db"), ut::expected_failures(2)) {}
// Has no timeout or label of its own, so it takes those of outer and hands them on to its case,
// together with the disabled state.
QUORT_AUTO_TEST_SUITE(inner, ut::disabled())
QUORT_AUTO_TEST_CASE(switched_off, ut::expected_failures(1)) {}
QUORT_AUTO_TEST_SUITE_END()
QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(outer)
QUORT_AUTO_TEST_CASE(reopened) {}
QUORT_AUTO_TEST_SUITE_END()

namespace user_space {
QUORT_AUTO_TEST_SUITE(in_named_namespace)
QUORT_AUTO_TEST_CASE(inside) {}
QUORT_AUTO_TEST_SUITE_END()
} // namespace user_space

namespace {
// The case in the suite below reads value without naming an object, which compiles only if the
// fixture's members are in scope in the body.
struct some_fixture {
    int value = 1;
};
QUORT_FIXTURE_TEST_SUITE(in_unnamed_namespace, some_fixture, ut::label("fixture"))
QUORT_AUTO_TEST_CASE(inside) { (void)value; }
// Named like a function of the C library.
QUORT_AUTO_TEST_CASE(close) {}
QUORT_AUTO_TEST_SUITE_END()
} // namespace

QUORT_AUTO_TEST_CASE(last) {}

namespace {

// One line per unit, indented by depth, with every setting that is not its
// default and the place of its registration, "here" for this file.
class tree_printer : public ut::test_tree_visitor {
public:
    void visit(ut::test_case const& tc) override { line(tc); }

    // Returns true so that the traversal goes on into the suite. The indent grows only after the
    // suite's own line is written, and test_suite_finish takes the same two columns off again.
    bool test_suite_start(ut::test_suite const& ts) override
    {
        line(ts);
        m_indent += 2;
        return true;
    }

    void test_suite_finish(ut::test_suite const&) override { m_indent -= 2; }

    std::ostringstream text;

private:
    void line(ut::test_unit const& tu)
    {
        // Settings at their default are left out, so a unit with none prints just its type, name
        // and place, such as "case first at here:20".
        text << std::string(m_indent, ' ') << tu.type_name << ' ' << tu.name;
        if (tu.timeout != 0)
            text << " timeout=" << tu.timeout;
        for (std::string const& l : tu.labels)
            text << " label=" << l;
        if (tu.expected_failures != 0)
            text << " expected_failures=" << tu.expected_failures;
        if (tu.disabled)
            text << " disabled";
        // A unit without a source file, such as the master suite made by hand, gets no place. The
        // paths are compared by content, since equal literals need not share one address.
        if (tu.source_file)
            text << " at " << (std::strcmp(tu.source_file, __FILE__) == 0 ? "here" : tu.source_file) << ':'
                 << tu.source_line;
        text << '\n';
    }

    std::size_t m_indent = 0;
};

void no_body() {}

} // namespace

// The numbers after "here:" are lines of this source, so adding or removing a line above a
// registration, or above the QUORT_TEST_CASE call, means changing the text below. Expected
// failures add up towards the root: 2 from own and 1 from switched_off, through inner, make 3 for
// outer and for master. The second block named outer adds its case reopened to the first one, with
// the same defaults, and not a second suite.
TEST(auto_registry, registered_units_join_after_the_master_suites_own_units)
{
    ut::test_suite* const master = new ut::test_suite("master");
    master->add(QUORT_TEST_CASE(&no_body));
    // Holds before anything is joined, because the macros register while the program's static
    // objects are initialized.
    EXPECT_TRUE(ut::ut_detail::has_registered_test_case());

    ut::ut_detail::join_registered_units(*master);

    tree_printer printer;
    ut::traverse_test_tree(*master, printer);
    EXPECT_EQ(printer.text.str(),
              "suite master expected_failures=3\n"
              "  case no_body at here:100\n"
              "  case first at here:20\n"
              "  suite outer timeout=7 label=slow expected_failures=3 at here:22\n"
              "    case inherits timeout=7 label=slow at here:23\n"
              "    case own timeout=3 label=fast label=db expected_failures=2 at here:24\n"
              "    suite inner timeout=7 label=slow expected_failures=1 disabled at here:25\n"
              "      case switched_off timeout=7 label=slow expected_failures=1 disabled at here:26\n"
              "    case reopened timeout=7 label=slow at here:31\n"
              "  suite in_named_namespace at here:35\n"
              "    case inside at here:36\n"
              "  suite in_unnamed_namespace label=fixture at here:44\n"
              "    case inside label=fixture at here:45\n"
              "    case close label=fixture at here:47\n"
              "  case last at here:51\n");
}

TEST(make_test_case, has_the_place_of_its_call_and_a_constructed_case_none)
{
    ut::callback0<ut::ut_detail::unused> const body(&no_body);
    // Has to stay directly above the call, whose line it works out as its own plus one.
    std::uint32_t const line = __LINE__ + 1;
    // The name is given as the text of an expression, and its leading ampersand is dropped. With
    // no place passed, the case gets that of this call.
    ut::test_case const* const made = ut::ut_detail::make_test_case(body, "&no_body");
    EXPECT_EQ(made->name, "no_body");
    EXPECT_STREQ(made->source_file, __FILE__);
    EXPECT_EQ(made->source_line, line);

    ut::test_case const* const placed = ut::ut_detail::make_test_case(body, "placed", "elsewhere.cpp", 12);
    EXPECT_STREQ(placed->source_file, "elsewhere.cpp");
    EXPECT_EQ(placed->source_line, 12u);

    ut::test_case const* const built = new ut::test_case("built", body);
    EXPECT_EQ(built->source_file, nullptr);
    EXPECT_EQ(built->source_line, 0u);
}
