// The throw checks. Each suite is a run of its own, chosen by --filter:
//   failing - each throw check failing: another type thrown (a standard
//             exception, one derived from it in a namespace, the standard
//             library's own types, a C string, an int, a class of the
//             program's), nothing thrown, another message; the case goes on
//   ending  - a critical throw check ending its case, a failed critical
//             check inside the statement ending the case as it does
//             anywhere, and an exception escaping a case
//   passing - each throw check passing, at --log_level=success
#include <quort/test/unit_test.hpp>

#include <ios>
#include <stdexcept>
#include <string>

namespace textkit {
namespace exceptions {

class incorrect_argument_type : public std::invalid_argument {
public:
    incorrect_argument_type() : std::invalid_argument("not a number") {}
};

} // namespace exceptions
} // namespace textkit

namespace faults {

struct plain_error {};

} // namespace faults

namespace {

int volatile s_one = 1;

long parse(std::string const& text)
{
    if (text.size() > 18)
        throw std::out_of_range("out of range");
    if (text.empty())
        throw textkit::exceptions::incorrect_argument_type();
    return static_cast<long>(text.size());
}

void throw_text() { throw "no such file"; }
void throw_int() { throw 42; }
void throw_string() { throw std::string("a string"); }
void throw_plain() { throw faults::plain_error(); }
void throw_failure() { throw std::ios_base::failure("stream broke"); }
void do_nothing() {}

} // namespace

QUORT_AUTO_TEST_SUITE(failing)

QUORT_AUTO_TEST_CASE(another_type)
{
    QUORT_CHECK_THROW(parse("99999999999999999999"), std::invalid_argument);
    QUORT_CHECK_THROW(parse(""), std::out_of_range);
    QUORT_WARN_THROW(throw_text(), std::exception);
    QUORT_CHECK_THROW(throw_int(), std::exception);
    QUORT_CHECK_THROW(throw_string(), std::exception);
    QUORT_CHECK_THROW(throw_plain(), std::exception);
    QUORT_CHECK_THROW(throw_failure(), std::range_error);
    QUORT_CHECK_EQUAL(s_one, 2);
}

QUORT_AUTO_TEST_CASE(nothing_thrown)
{
    QUORT_CHECK_THROW(do_nothing(), std::exception);
    QUORT_CHECK_ANY_THROW(do_nothing());
    QUORT_CHECK_THROW_WITH(do_nothing(), std::out_of_range, "out of range");
}

QUORT_AUTO_TEST_CASE(another_message)
{
    std::string const expected = "too long";
    QUORT_CHECK_THROW_WITH(parse("99999999999999999999"), std::out_of_range, expected);
    QUORT_CHECK_THROW_WITH(parse("99999999999999999999"), std::exception, "out of range\n");
    QUORT_CHECK_THROW_WITH(parse(""), std::out_of_range, "out of range");
    QUORT_WARN_THROW_WITH(throw_int(), std::exception, "42");
}

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(ending)

QUORT_AUTO_TEST_CASE(critical_throw_check)
{
    QUORT_REQUIRE_THROW(throw_int(), std::exception);
    QUORT_ERROR("not reached");
}

QUORT_AUTO_TEST_CASE(critical_check_inside)
{
    QUORT_CHECK_THROW(QUORT_REQUIRE(s_one == 2), std::exception);
    QUORT_ERROR("not reached");
}

QUORT_AUTO_TEST_CASE(critical_check_inside_any_throw)
{
    QUORT_CHECK_ANY_THROW(QUORT_REQUIRE_EQUAL(s_one, 2));
    QUORT_ERROR("not reached");
}

QUORT_AUTO_TEST_CASE(escapes) { parse("99999999999999999999"); }

QUORT_AUTO_TEST_SUITE_END()

QUORT_AUTO_TEST_SUITE(passing)

QUORT_AUTO_TEST_CASE(each_check)
{
    QUORT_CHECK_THROW(parse(""), std::invalid_argument);
    QUORT_CHECK_ANY_THROW(throw_int());
    QUORT_CHECK_THROW_WITH(parse(""), textkit::exceptions::incorrect_argument_type, "not a number");
    QUORT_CHECK_THROW_WITH(parse("99999999999999999999"), std::exception, std::string("out of range"));
}

QUORT_AUTO_TEST_SUITE_END()
