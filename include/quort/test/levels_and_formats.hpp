#ifndef QUORT_TEST_LEVELS_AND_FORMATS_HPP
#define QUORT_TEST_LEVELS_AND_FORMATS_HPP

namespace quort {
namespace unit_test {

// Each enumeration holds any int, so that a setting outside its words can be
// passed and ignored.

// The levels of the log's threshold, lowest first.
enum log_level : int {
    ll_invalid = -1,
    ll_success = 0,
    ll_test_suite = 1,
    ll_message = 2,
    ll_warning = 3,
    ll_error = 4,
    ll_cpp_exception = 5,
    ll_system_error = 6,
    ll_fatal_error = 7,
    ll_nothing = 8
};

enum report_level : int { rl_confirm = 0, rl_short = 1, rl_detailed = 2, rl_no = 3, rl_invalid = 4 };

// The formats of the log and of the report.
// of_tap is a format of the log only; the report takes it as of_clf.
enum output_format : int { of_clf = 0, of_xml = 1, of_tap = 2 };

// Whether the human-readable log and report are coloured: co_auto decides
// for each standard stream on its own (a terminal, TERM not "dumb",
// NO_COLOR unset or empty).
enum color_output : int { co_auto = 0, co_yes = 1, co_no = 2 };

} // namespace unit_test
} // namespace quort

#endif
