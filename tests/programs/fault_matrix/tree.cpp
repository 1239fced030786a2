// A fault raised in the middle case of three: in the case itself (place
// "case") or inside a monitored call nested in it (place "nested").
// argv[1] names the place, argv[2] the fault. The cases around it show the
// run going on after it, or not, and the handling of signals put back.
#include "faults.hpp"

#include "../../support/signal_state.hpp"

#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <csignal>
#include <cstring>

using namespace quort::unit_test;

namespace {

char const* s_fault = "";

// The monitor's actions for the fatal signals, as a test case sees them.
quort_tests::signal_state s_in_case;

bool same_fatal_actions(quort_tests::signal_state const& x, quort_tests::signal_state const& y)
{
    for (int i = 0; i < quort_tests::monitored_signal_count; ++i)
        if (quort_tests::monitored_signals[i] != SIGALRM && !quort_tests::same_action(x.actions[i], y.actions[i]))
            return false;
    return true;
}

void before()
{
    s_in_case = quort_tests::current_signal_state();
    struct sigaction dfl;
    sigaction(SIGSEGV, nullptr, &dfl);
    QUORT_CHECK(dfl.sa_handler != SIG_DFL);
}

void fault_in_case()
{
    QUORT_CHECK(same_fatal_actions(s_in_case, quort_tests::current_signal_state()));
    raise_fault(s_fault);
}

void fault_in_nested_call()
{
    quort::execution_monitor inner;
    try {
        inner.execute(callback0<int>([] {
                          raise_fault(s_fault);
                          return 0;
                      }),
                      true, time_limit_for(s_fault));
    } catch (quort::execution_exception const&) {
        QUORT_CHECK(same_fatal_actions(s_in_case, quort_tests::current_signal_state()));
        throw;
    }
}

void after()
{
    quort_tests::signal_state const now = quort_tests::current_signal_state();
    QUORT_CHECK(same_fatal_actions(s_in_case, now));
    QUORT_CHECK(!quort_tests::alarm_pending(now));
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    if (argc < 3)
        return nullptr;
    s_fault = argv[2];
    bool const nested = std::strcmp(argv[1], "nested") == 0;

    test_suite* master = new test_suite("Fault matrix");
    master->add(new test_case("before", callback0<ut_detail::unused>(&before)));
    master->add(new test_case("fault", callback0<ut_detail::unused>(nested ? &fault_in_nested_call : &fault_in_case)),
                0, static_cast<unsigned int>(nested ? 30 : time_limit_for(s_fault)));
    master->add(new test_case("after", callback0<ut_detail::unused>(&after)));
    return master;
}
