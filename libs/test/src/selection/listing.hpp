#ifndef QUORT_TEST_SRC_SELECTION_LISTING_HPP
#define QUORT_TEST_SRC_SELECTION_LISTING_HPP

#include <iosfwd>

namespace quort {
namespace unit_test {
namespace ut_detail {

// One line per test case of the run, in the run's order: the case's path,
// then, when it has any, a tab and its attributes separated by blanks:
// "disabled", "label:NAME" for each label in order, "timeout:N".
void list_test_cases(std::ostream& out);

// The same cases as one JSON document, each case on a line of its own, so
// that a tool that reads lines can take it a case at a time:
// {"name": "<master suite>", "version": "<library version>", "tests": [
// {"path": "s/c", "suite": "s", "name": "c", "file": "t.c", "line": 9, "labels": [], "timeout": 5, "disabled": false},
// ...
// ]}
// "path" and "suite" as the plain listing writes paths ("suite" empty for
// the master suite's own cases), "name" as it is; "file" and "line" where
// the case was registered, null when not known; "timeout" null for none.
void list_test_cases_as_json(std::ostream& out);

// Once the run is over: for each test case of the run that ended skipped,
// in the run's order, the line CTest's SKIP_REGULAR_EXPRESSION looks for,
// Quort.Test: test case "<path as listed>" was skipped
void list_skipped_cases(std::ostream& out);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
