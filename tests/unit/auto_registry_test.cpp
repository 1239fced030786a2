// Units registered at namespace scope join a master suite after what it
// holds, in declaration order, with their decorators and their suites'
// defaults.
#include <quort/test/registration.hpp>
#include <quort/test/test_tree_visitor.hpp>

#include "registration/auto_registry.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <unistd.h>

namespace ut = quort::unit_test;

QUORT_AUTO_TEST_CASE(first) {}

QUORT_AUTO_TEST_SUITE(outer, ut::timeout(7), ut::label("slow"))
QUORT_AUTO_TEST_CASE(inherits) {}
QUORT_AUTO_TEST_CASE(own, ut::timeout(3), ut::label("fast"), ut::label("db"), ut::expected_failures(2)) {}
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
// default.
class tree_printer : public ut::test_tree_visitor {
public:
    void visit(ut::test_case const& tc) override { line(tc); }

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
        text << std::string(m_indent, ' ') << tu.type_name << ' ' << tu.name;
        if (tu.timeout != 0)
            text << " timeout=" << tu.timeout;
        for (std::string const& l : tu.labels)
            text << " label=" << l;
        if (tu.expected_failures != 0)
            text << " expected_failures=" << tu.expected_failures;
        if (tu.disabled)
            text << " disabled";
        text << '\n';
    }

    std::size_t m_indent = 0;
};

void no_body() {}

} // namespace

TEST(auto_registry, registered_units_join_after_the_master_suites_own_units)
{
    ut::test_suite* const master = new ut::test_suite("master");
    master->add(QUORT_TEST_CASE(&no_body));
    EXPECT_TRUE(ut::ut_detail::has_registered_test_case());

    ut::ut_detail::join_registered_units(*master);

    tree_printer printer;
    ut::traverse_test_tree(*master, printer);
    EXPECT_EQ(printer.text.str(), "suite master expected_failures=3\n"
                                  "  case no_body\n"
                                  "  case first\n"
                                  "  suite outer timeout=7 label=slow expected_failures=3\n"
                                  "    case inherits timeout=7 label=slow\n"
                                  "    case own timeout=3 label=fast label=db expected_failures=2\n"
                                  "    suite inner timeout=7 label=slow expected_failures=1 disabled\n"
                                  "      case switched_off timeout=7 label=slow expected_failures=1 disabled\n"
                                  "    case reopened timeout=7 label=slow\n"
                                  "  suite in_named_namespace\n"
                                  "    case inside\n"
                                  "  suite in_unnamed_namespace label=fixture\n"
                                  "    case inside label=fixture\n"
                                  "    case close label=fixture\n"
                                  "  case last\n");
}
