#include <quort/test/callback.hpp>
#include <quort/test/detail/global_fixture.hpp>
#include <quort/test/execution_monitor.hpp>
#include <quort/test/unit_test_parameters.hpp>

#include "running/check_context.hpp"
#include "registration/global_fixtures.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

struct fixture_list {
    // In declaration order.
    std::vector<global_fixture*> registered;
    // The first this many are built.
    std::size_t built = 0;
    bool set_up = false;
};

fixture_step_listener* s_step_listener = nullptr;

// Fixtures register during static initialisation, in any file's order.
fixture_list& fixtures()
{
    static fixture_list the_list;
    return the_list;
}

std::string failure_text(global_fixture const& fixture, char const* where, std::string const& what)
{
    const_string const name = fixture.type_name();
    return "global fixture " + std::string(name.begin(), name.size()) + " failed in its " + where + ": " + what;
}

// Runs one step of the fixture, its constructor or its destructor, under the
// execution monitor, with its checks logged under the fixture's name and
// told to the listener of fixture steps. Returns the failure's text, or an empty text.
std::string run_monitored(global_fixture& fixture, void (global_fixture::*step)(), char const* where)
{
    outside_case_scope const named(fixture.type_name());
    if (s_step_listener)
        s_step_listener->fixture_started(fixture.type_name());
    execution_monitor monitor;
    try {
        monitor.execute(callback0<int>([&] {
                            (fixture.*step)();
                            return 0;
                        }),
                        runtime_config::catch_sys_errors(), 0);
    } catch (execution_exception const& ex) {
        std::string const failure = failure_text(fixture, where, std::string(ex.what().begin(), ex.what().size()));
        if (s_step_listener)
            s_step_listener->fixture_ended(&ex, failure);
        return failure;
    }
    if (s_step_listener)
        s_step_listener->fixture_ended(nullptr, std::string());
    return std::string();
}

} // namespace

global_fixture::global_fixture(const_string type_name) : m_type_name(type_name)
{
    fixtures().registered.push_back(this);
}

std::string set_up_global_fixtures()
{
    fixture_list& list = fixtures();
    for (global_fixture* fixture : list.registered) {
        std::string failure = run_monitored(*fixture, &global_fixture::set_up, "constructor");
        // A failed critical check ends the constructor without an exception.
        if (failure.empty() && !fixture->built())
            failure = failure_text(*fixture, "constructor", "a critical check failed");
        if (!failure.empty()) {
            failure += "; no test case was run";
            std::string const cleanup_failure = tear_down_global_fixtures();
            if (!cleanup_failure.empty())
                failure += "; " + cleanup_failure;
            return failure;
        }
        ++list.built;
    }
    list.set_up = true;
    return std::string();
}

std::string tear_down_global_fixtures()
{
    fixture_list& list = fixtures();
    std::string first_failure;
    for (; list.built > 0; --list.built) {
        global_fixture& fixture = *list.registered[list.built - 1];
        std::string const failure = run_monitored(fixture, &global_fixture::tear_down, "destructor");
        if (!failure.empty() && first_failure.empty())
            first_failure = failure;
    }
    list.set_up = false;
    return first_failure;
}

bool global_fixtures_are_set_up() { return fixtures().set_up; }

void listen_to_fixture_steps(fixture_step_listener* listener) { s_step_listener = listener; }

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
