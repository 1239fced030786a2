#include "run/repetition.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/test_observer.hpp>
#include <quort/test/test_tools.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/wrap_stringstream.hpp>

#include "running/library_check_file.hpp"

#include <random>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// The time running, from 1; 0 outside run_repeatedly's loop.
unsigned int s_time = 0;
unsigned int s_times = 1;
// Started by the first time's seed. Its own generator, not rand(): what the
// test cases draw from rand() changes no later order.
std::minstd_rand s_seeds;

// Logs which time a run is once the run has opened its log, so that each
// time's log names it. A run started inside a test case, which opens a log
// of its own, names none.
class repetition_announcer final : public test_observer {
public:
    void test_start(counter_type) override
    {
        if (m_announced == s_time)
            return;
        m_announced = s_time;
        wrap_stringstream message;
        message << "Repetition " << s_time << " of " << s_times;
        test_tools::tt_detail::check_impl(test_tools::predicate_result(false), message,
                                          library_check_file(library_component::framework), __LINE__,
                                          test_tools::tt_detail::tl_warn, test_tools::tt_detail::ct_message, 0);
    }
    void test_finish() override {}
    void test_aborted() override {}
    void test_unit_start(test_unit const&) override {}
    void test_unit_finish(test_unit const&, unsigned long) override {}
    void test_unit_skipped(test_unit const&) override {}
    void test_unit_aborted(test_unit const&) override {}
    void assertion_result(bool) override {}
    void exception_caught(execution_exception const&) override {}

private:
    unsigned int m_announced = 0;
};

} // namespace

void run_repeatedly()
{
    s_times = runtime_config::repeat();
    if (s_times == 1) {
        framework::run();
        return;
    }
    static repetition_announcer announcer;
    framework::register_observer(announcer);
    for (s_time = 1;; ++s_time) {
        framework::run();
        if (s_time == s_times || !results_collector.results(framework::master_test_suite().id).passed())
            break;
    }
    s_time = 0;
}

unsigned int repetition_seed(unsigned int asked)
{
    if (s_time <= 1) {
        s_seeds.seed(asked);
        return asked;
    }
    // Draws fall from 1 to 2147483646; 1 is the setting that takes the clock.
    auto const drawn = static_cast<unsigned int>(s_seeds());
    return drawn == 1 ? 2u : drawn;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
