/*
 * Builds cases and suites, registers them with the framework and links them by id. The id starts
 * out invalid, and add() and depends_on() copy the one the unit holds at that moment, so a unit
 * needs its final id before it is linked.
 */
#include <quort/test/unit_test_suite.hpp>

#include <quort/test/framework.hpp>

#include <string>

namespace quort {
namespace unit_test {

test_unit::test_unit(const_string name_, test_unit_type t)
    : type(t),
      type_name(t == case_unit ? "case" : "suite"),
      id(invalid_unit_id),
      name(name_.begin(), name_.size()),
      timeout(0),
      expected_failures(0),
      disabled(false),
      source_file(nullptr),
      source_line(0)
{}

void test_unit::depends_on(test_unit* tu) { m_dependency_ids.push_back(tu->id); }

test_case::test_case(const_string name_, callback0<ut_detail::unused> const& test_func)
    : test_unit(name_, case_unit),
      m_test_body(test_func)
{
    framework::register_test_unit(this);
}

test_suite::test_suite(const_string name_) : test_unit(name_, suite_unit) { framework::register_test_unit(this); }

test_suite::~test_suite() = default;

// Zero keeps the unit's own value. For a case expecting 2 failures, passing 0 adds 2 to the suite
// and passing 3 changes the case to 3 and adds 3. The sum is taken now, so later changes to the
// unit do not reach the suite.
void test_suite::add(test_unit* tu, counter_type expected_failures_, unsigned int timeout_)
{
    if (expected_failures_ != 0)
        tu->expected_failures = expected_failures_;
    else
        expected_failures_ = tu->expected_failures;

    expected_failures += expected_failures_;

    if (timeout_ != 0)
        tu->timeout = timeout_;

    m_child_ids.push_back(tu->id);
}

void test_suite::add(test_unit_generator const& gen, unsigned int timeout_)
{
    while (test_unit* tu = gen.next_unit())
        add(tu, 0, timeout_);
}

namespace ut_detail {

// Turns "&my_test" into "my_test".
std::string normalize_test_case_name(const_string name)
{
    if (name.at(0) == '&')
        name.drop_front(1);
    return std::string(name.begin(), name.size());
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
