#ifndef QUORT_TEST_FRAMEWORK_HPP
#define QUORT_TEST_FRAMEWORK_HPP

#include <quort/test/fwd_decl.hpp>

// Builds the test tree and returns its root, or null on failure; the units
// registered at namespace scope then join the root. A program linked with
// the unit test framework may supply it; otherwise the library's makes a
// root named after the program. The test-main adapter supplies it for
// programs that define test_main.
quort::unit_test::test_suite* init_unit_test_suite(int argc, char* argv[]);

namespace quort {
namespace unit_test {

// Thrown when a test case ends in a critical failure; it unwinds the walk of
// the tree and ends the run.
class test_aborted {};

namespace framework {

void init(int argc, char* argv[]);

void register_test_unit(test_case* tc);
void register_test_unit(test_suite* ts);

void register_observer(test_observer& to);
void reset_observers();

test_suite const& master_test_suite();
test_case const& current_test_case();

test_unit const& get(unit_id id, test_unit_type t);

template <typename UnitType>
UnitType const& get(unit_id id)
{
    return static_cast<UnitType const&>(get(id, UnitType::type_mask));
}

void run(unit_id id = invalid_unit_id, bool continue_run = true);
void run(test_unit const* tu, bool continue_run = true);

// Forward events that arise inside a running test case to every observer.
void assertion_result(bool passed);
void exception_caught(execution_exception const& ex);
void test_unit_aborted();

} // namespace framework
} // namespace unit_test
} // namespace quort

#endif
