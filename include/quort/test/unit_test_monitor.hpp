#ifndef QUORT_TEST_UNIT_TEST_MONITOR_HPP
#define QUORT_TEST_UNIT_TEST_MONITOR_HPP

#include <quort/test/detail/static_objects.hpp>
#include <quort/test/detail/singleton.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/unit_test_suite.hpp>

namespace quort {
namespace unit_test {

// Runs one test case under the execution monitor, its body once for each
// leaf of its sections, and grades the outcome for the run driver; every
// value of mr_fatal_error or below is critical.
class unit_test_monitor_t : public singleton<unit_test_monitor_t>, public execution_monitor {
public:
    enum monitor_result { mr_ok = 0, mr_error = -2, mr_system_error = -3, mr_timeout = -4, mr_fatal_error = -5 };

    monitor_result execute_and_translate(test_case const& tc);

private:
    friend class singleton<unit_test_monitor_t>;
    // A fatal signal in a test case shows where it happened.
    unit_test_monitor_t() { m_write_crash_stack = true; }
};

// Instantiated in the library.
extern template class singleton<unit_test_monitor_t>;

namespace {
QUORT_STATIC_OBJECTS_BEGIN_
[[maybe_unused]] unit_test_monitor_t& unit_test_monitor = unit_test_monitor_t::instance();
QUORT_STATIC_OBJECTS_END_
} // namespace

} // namespace unit_test
} // namespace quort

#endif
