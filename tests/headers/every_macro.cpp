// A test program that uses every macro of the public headers, compiled with
// the strictest warnings users build with: the library's headers, and what
// its templates make of the operand types below (a size against an int,
// floating values compared exactly, narrowing characters), raise none.
#include <quort/test/unit_test.hpp>

#include <cstddef>
#include <cstdlib>
#include <csignal>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace strict {
namespace {

// The cases that use this fixture name rows directly, as a member. rows_by_index reads indexes 0
// to 2 and wants each value above zero, so keep at least three positive entries; with_table wants
// exactly three.
struct table_fixture {
    table_fixture() : rows{1, 2, 3} {}
    std::vector<int> rows;
};

struct global_setup {
    global_setup() : ready(true) {}
    bool ready;
};

template <typename T>
struct typed_fixture {
    // value() value-initializes, so an int starts at 0 rather than indeterminate, and starts_empty
    // can compare it with T().
    typed_fixture() : value() {}
    T value;
};

bool is_even(int n) { return n % 2 == 0; }

// A predicate that explains its own failure: 3 passes with no message, while 10 fails with "10 is
// not small".
quort::test_tools::predicate_result is_small(std::size_t n)
{
    quort::test_tools::predicate_result result(n < 10);
    if (!result.value())
        result.message() << n << " is not small";
    return result;
}

// The throw checks rely on the empty string giving std::invalid_argument with exactly the text
// "empty". That class derives from std::logic_error and so from std::exception, which lets the
// checks name any of the three.
int parse(std::string const& text)
{
    if (text.empty())
        throw std::invalid_argument("empty");
    return std::stoi(text);
}

void by_hand() { QUORT_CHECK(true); }

} // namespace
} // namespace strict

QUORT_GLOBAL_FIXTURE(strict::global_setup);

QUORT_AUTO_TEST_CASE(parse) { QUORT_CHECK_EQUAL(strict::parse("3"), 3); }

QUORT_AUTO_TEST_SUITE(strict, quort::unit_test::timeout(10))

QUORT_AUTO_TEST_CASE(plain_checks, quort::unit_test::label("strict"))
{
    std::vector<int> const v{1, 2, 3};
    unsigned char const byte = 7;
    float const f = 0.5f;
    QUORT_WARN(v.size() == 3);
    QUORT_CHECK(!v.empty());
    QUORT_REQUIRE(v[0] == 1);
    QUORT_WARN_MESSAGE(v.size() == 3, "size " << v.size());
    QUORT_CHECK_MESSAGE(v.size() == 3, "size " << v.size());
    QUORT_REQUIRE_MESSAGE(v.size() == 3, "size " << v.size());
    QUORT_WARN_EQUAL(v.size(), 3);
    QUORT_CHECK_EQUAL(v.size(), 3);
    QUORT_REQUIRE_EQUAL(v.size(), 3);
    QUORT_CHECK_EQUAL(byte, 7);
    // 0.5 is exact in both float and double, so equality holds across the types; a value such as
    // 0.1 would differ after widening.
    QUORT_CHECK_EQUAL(f, 0.5);
    QUORT_CHECK_EQUAL(std::string("a"), "a");
    QUORT_CHECK_LT(static_cast<long long>(v[0]), 2.5);
    QUORT_CHECK_EQUAL('a', 97);
    QUORT_CHECK_GE(v.size(), 'a' - 97);
    // Holds even if -1 is converted to the unsigned type, where it becomes the largest size and
    // still differs from 3.
    QUORT_WARN_NE(v.size(), -1);
    QUORT_CHECK_NE(v.size(), 4);
    QUORT_REQUIRE_NE(f, 1.0);
    QUORT_WARN_LT(v.size(), 4);
    QUORT_CHECK_LT(v[0], 2u);
    // Two literals have no specified address order, so this depends on their text being compared.
    QUORT_REQUIRE_LT("a", "b");
    QUORT_WARN_LE(v.size(), 3);
    QUORT_CHECK_LE(byte, 7);
    QUORT_REQUIRE_LE(f, 0.5);
    QUORT_WARN_GT(v.size(), 2);
    QUORT_CHECK_GT(std::string_view("b"), "a");
    QUORT_REQUIRE_GT(v.size(), 0);
    QUORT_WARN_GE(v.size(), 3);
    QUORT_CHECK_GE(L"b", L"a");
    QUORT_REQUIRE_GE(byte, 7);
    // The values differ by about 0.0001 of their size, or 0.01 percent, well within the tolerance
    // on either scale.
    QUORT_WARN_CLOSE(1.0, 1.0001, 0.1);
    QUORT_CHECK_CLOSE(f, 0.5, 0.1);
    QUORT_REQUIRE_CLOSE(1.0f, 1.0, 0.1);
    QUORT_WARN_SMALL(0.001, 0.01);
    QUORT_CHECK_SMALL(f - 0.5f, 0.01f);
    QUORT_REQUIRE_SMALL(0.0, 1e-9);
    // The predicate's arguments go in their own parentheses, so the list stays a single macro
    // argument.
    QUORT_WARN_PREDICATE(strict::is_even, (2));
    QUORT_CHECK_PREDICATE(strict::is_small, (v.size()));
    QUORT_REQUIRE_PREDICATE(strict::is_even, (v[1]));
    QUORT_WARN_EQUAL_COLLECTIONS(v.begin(), v.end(), v.begin(), v.end());
    QUORT_CHECK_EQUAL_COLLECTIONS(v.begin(), v.end(), v.begin(), v.end());
    QUORT_REQUIRE_EQUAL_COLLECTIONS(v.begin(), v.end(), v.begin(), v.end());
    // The same values with an unsigned element type, so the collection check compares int with
    // unsigned.
    std::vector<unsigned> const u{1, 2, 3};
    QUORT_CHECK_EQUAL_COLLECTIONS(v.begin(), v.end(), u.begin(), u.end());
    QUORT_WARN_BITWISE_EQUAL(byte, 7);
    QUORT_CHECK_BITWISE_EQUAL(v[0], 1);
    QUORT_REQUIRE_BITWISE_EQUAL(3u, 3u);
    QUORT_CHECK(QUORT_IS_DEFINED(__cplusplus));
}

QUORT_AUTO_TEST_CASE(throw_checks)
{
    QUORT_WARN_THROW(strict::parse(""), std::invalid_argument);
    QUORT_CHECK_THROW(strict::parse(""), std::exception);
    QUORT_REQUIRE_THROW(strict::parse(""), std::logic_error);
    QUORT_WARN_ANY_THROW(strict::parse(""));
    QUORT_CHECK_ANY_THROW(strict::parse(""));
    QUORT_REQUIRE_ANY_THROW(strict::parse(""));
    QUORT_WARN_THROW_WITH(strict::parse(""), std::invalid_argument, "empty");
    QUORT_CHECK_THROW_WITH(strict::parse(""), std::exception, std::string("empty"));
    QUORT_REQUIRE_THROW_WITH(strict::parse(""), std::logic_error, std::string_view("empty"));
    QUORT_WARN_NO_THROW(strict::parse("1"));
    QUORT_CHECK_NO_THROW(strict::parse("1"));
    QUORT_REQUIRE_NO_THROW(strict::parse("1"));
}

QUORT_AUTO_TEST_CASE(death_checks)
{
    // Each statement in this case would end the process that runs it, by exit or by signal.
    QUORT_WARN_EXIT(std::exit(3), 3);
    QUORT_CHECK_EXIT(std::_Exit(0), 0);
    QUORT_REQUIRE_EXIT(std::exit(1), 1);
    QUORT_WARN_SIGNAL(std::abort(), SIGABRT);
    QUORT_CHECK_SIGNAL(std::raise(SIGTERM), SIGTERM);
    QUORT_REQUIRE_SIGNAL(std::abort(), SIGABRT);
    QUORT_WARN_DEATH(std::abort(), "");
    QUORT_CHECK_DEATH(std::exit(2), "");
    QUORT_REQUIRE_DEATH(std::abort(), "");
}

QUORT_AUTO_TEST_CASE(messages_and_contexts)
{
    QUORT_CHECKPOINT("start " << 1);
    QUORT_MESSAGE("a message " << 2);
    QUORT_INFO("info " << 3);
    QUORT_CONTEXT("context " << 4) { QUORT_CHECK(true); }
    quort::test_tools::output_test_stream out;
    out << "text";
    QUORT_CHECK(out.is_equal("text"));
    // The condition is known only at run time, so the macro is compiled in full but does not run
    // while the variable is unset. The two below work alike.
    if (std::getenv("STRICT_NEVER_SET_A"))
        QUORT_ERROR("an error");
    if (std::getenv("STRICT_NEVER_SET_B"))
        QUORT_FAIL("a failure");
    if (std::getenv("STRICT_NEVER_SET_C"))
        QUORT_SKIP("skipped");
}

QUORT_AUTO_TEST_CASE(sections)
{
    // The body must start afresh for each path through the sections: inner sees 1 after the
    // increment, while other expects 0 and would see 1 if the body ran straight through once.
    int value = 0;
    QUORT_SECTION("outer " << 1)
    {
        ++value;
        QUORT_SECTION("inner") { QUORT_CHECK_EQUAL(value, 1); }
    }
    QUORT_SECTION("other") { QUORT_CHECK_EQUAL(value, 0); }
}

QUORT_DECORATE(quort::unit_test::label("decorated"))
QUORT_AUTO_TEST_CASE(decorated) { QUORT_CHECK(true); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_FIXTURE_TEST_CASE(with_table, strict::table_fixture) { QUORT_CHECK_EQUAL(rows.size(), 3); }

QUORT_FIXTURE_TEST_SUITE(tables, strict::table_fixture)
QUORT_AUTO_TEST_CASE(rows_in_suite) { QUORT_CHECK_EQUAL(rows[0], 1); }
QUORT_AUTO_TEST_SUITE_END()

namespace data = quort::unit_test::data;

QUORT_DATA_TEST_CASE(values, data::values(1, 2, 3), n) { QUORT_CHECK_GT(n, 0); }
// Gives the pairs (0, "a"), (1, "b") and (2, "c"); the range stops before 3.
QUORT_DATA_TEST_CASE(pairs, data::zip(data::range(0, 3), data::values("a", "b", "c")), i, s)
{
    QUORT_CHECK_LT(i, 3);
    QUORT_CHECK_NE(s, "");
}
// row is a signed index, hence the cast before subscripting.
QUORT_DATA_TEST_CASE_F(strict::table_fixture, rows_by_index, data::range(0, 3), row)
{
    QUORT_CHECK_GT(rows[static_cast<std::size_t>(row)], 0);
}

// The last type is written in parentheses, unlike the plain names before it.
QUORT_TEMPLATE_TEST_CASE(default_is_zero, T, int, double, (std::vector<int>::size_type))
{
    QUORT_CHECK_EQUAL(T(), T(0));
}
using numbers = quort::unit_test::type_list<int, long>;
QUORT_TEMPLATE_LIST_TEST_CASE(divides, T, numbers) { QUORT_CHECK_EQUAL(T(4) / T(2), 2); }
QUORT_TEMPLATE_TEST_CASE_F(strict::typed_fixture, starts_empty, T, int, std::string)
{
    // this-> makes the name dependent, so it is looked up in the fixture base once T is known.
    QUORT_CHECK(this->value == T());
}

// Declared first so that warnings about external functions without a previous declaration stay
// quiet.
quort::unit_test::test_suite* make_tree();
quort::unit_test::test_suite* make_tree()
{
    quort::unit_test::test_suite* suite = QUORT_TEST_SUITE("by_hand");
    suite->add(QUORT_TEST_CASE(&strict::by_hand));
    return suite;
}
