#include <quort/test/framework.hpp>
#include <quort/test/unit_test_suite.hpp>

#include "detail/check_context.hpp"
#include "detail/first_use.hpp"
#include "detail/observer_list.hpp"

#include <vector>

namespace quort {
namespace unit_test {

namespace {

// Observers may be registered during static initialisation.
first_use<std::vector<test_observer*>> s_observers;

} // namespace

namespace ut_detail {

std::vector<test_observer*> const& registered_observers() { return s_observers.get(); }

} // namespace ut_detail

namespace framework {

void register_observer(test_observer& to) { s_observers.get().push_back(&to); }

void reset_observers() { s_observers.get().clear(); }

void assertion_result(bool passed)
{
    ut_detail::notify_observers([=](test_observer& to) { to.assertion_result(passed); });
}

void exception_caught(execution_exception const& ex)
{
    ut_detail::notify_observers([&](test_observer& to) { to.exception_caught(ex); });
}

void test_unit_aborted()
{
    // Outside a test case nothing is stopped here: the code that runs the
    // global fixture or the initialisation takes the execution_aborted that
    // follows a failed critical check.
    if (test_unit const* const tu = ut_detail::running_test_case())
        ut_detail::notify_observers([&](test_observer& to) { to.test_unit_aborted(*tu); });
}

} // namespace framework
} // namespace unit_test
} // namespace quort
