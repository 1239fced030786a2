#ifndef QUORT_TEST_SRC_REGISTRATION_GLOBAL_FIXTURES_HPP
#define QUORT_TEST_SRC_REGISTRATION_GLOBAL_FIXTURES_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/execution_monitor.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Each fixture is built and destroyed under the execution monitor, so an
// exception or a fatal signal in it is caught; the failure comes back as the
// text of a setup error, or an empty text when there was none.

// Builds the registered global fixtures in declaration order. When one
// fails, the ones already built are destroyed again, in reverse.
std::string set_up_global_fixtures();
// Destroys the built global fixtures in reverse order; the text tells of the
// first that failed.
std::string tear_down_global_fixtures();
// True from a set-up that succeeded until the tear-down.
bool global_fixtures_are_set_up();

// Told of each step of a global fixture, its construction or destruction:
// its start, then its end, with the failure that ended it and the failure's
// text, or null and an empty text.
class fixture_step_listener {
public:
    virtual void fixture_started(const_string type_name) = 0;
    virtual void fixture_ended(execution_exception const* failure, std::string const& text) = 0;

protected:
    ~fixture_step_listener() = default;
};
// One at most; null for none.
void listen_to_fixture_steps(fixture_step_listener* listener);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
