#ifndef QUORT_TEST_SRC_RUNNING_CASE_FINISH_HPP
#define QUORT_TEST_SRC_RUNNING_CASE_FINISH_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/fwd_decl.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// How a test case's run ended, as measured in the process that ran it: the
// listeners have it just before the observers have test_unit_finish, in
// that process or, for a case run in a process of its own, in the
// program's as it replays the case.
struct case_finish {
    test_case const& unit;
    // Microseconds on the monotonic clock from the start of the case's run;
    // none when its process ended before it was measured.
    std::optional<std::uint64_t> wall_us;
    // The message of the skip the case made of itself; null for none.
    std::string const* skip_message;
    // The JUnit type of an end that no exception's code names (the end of
    // the case's process by an exit or its time limit); empty for none.
    const_string error_type = const_string();
};

class case_finish_listener {
public:
    virtual void case_finished(case_finish const& finish) = 0;

protected:
    ~case_finish_listener() = default;
};

// In the order they were added; under the report mutex.
void add_case_finish_listener(case_finish_listener& listener);
void reset_case_finish_listeners();
void tell_case_finished(case_finish const& finish);
// Whether any listener was added, read by the thread running the tests: a
// run with none measures nothing for them.
bool case_finish_listened();

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
