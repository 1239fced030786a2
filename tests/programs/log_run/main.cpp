// A whole run written by the test log: unit frame, an error entry, an
// exception with its checkpoint, a skipped case and, on request, a fatal
// signal that aborts the run.
#include <quort/test/framework.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <csignal>
#include <cstring>
#include <ctime>
#include <stdexcept>

using namespace quort::unit_test;

namespace {

// Burns processor time until the clock moves, so every case that ran shows a
// testing time.
void spend_a_tick()
{
    std::clock_t const start = std::clock();
    while (std::clock() == start) {
    }
}

void writes_an_error()
{
    spend_a_tick();
    unit_test_log << log::begin() << log::file("a.cpp") << log::line(12) << ll_error << "v" << log::end();
}

void throws_after_a_checkpoint()
{
    spend_a_tick();
    unit_test_log << log::begin() << log::file("b\\c.cpp") << log::line(3) << log::checkpoint("before throw");
    throw std::runtime_error("boom <&>");
}

void never_runs() {}

void crashes()
{
    spend_a_tick();
    std::raise(SIGSEGV);
}

} // namespace

test_suite* init_unit_test_suite(int argc, char* argv[])
{
    test_suite* master = new test_suite("Test Program");
    master->add(new test_case("t", callback0<ut_detail::unused>(&writes_an_error)));
    test_case* throws = new test_case("throws", callback0<ut_detail::unused>(&throws_after_a_checkpoint));
    master->add(throws);
    test_case* skipped = new test_case("skipped", callback0<ut_detail::unused>(&never_runs));
    skipped->depends_on(throws);
    master->add(skipped);
    if (argc > 1 && std::strcmp(argv[1], "crash") == 0) {
        master->add(new test_case("crash", callback0<ut_detail::unused>(&crashes)));
        master->add(new test_case("after crash", callback0<ut_detail::unused>(&never_runs)));
    }
    return master;
}

// Wires the settings and observers as the framework's initialisation does,
// so that the run reaches the log through real observer events.
int main(int argc, char* argv[])
{
    runtime_config::init(&argc, argv);
    unit_test_log.set_threshold_level(runtime_config::log_level());
    unit_test_log.set_format(runtime_config::log_format());
    framework::register_observer(results_collector);
    framework::register_observer(unit_test_log);
    framework::run(init_unit_test_suite(argc, argv));
    return 0;
}
