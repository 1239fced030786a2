#ifndef QUORT_TEST_SRC_JUNIT_DETAIL_ERROR_KINDS_HPP
#define QUORT_TEST_SRC_JUNIT_DETAIL_ERROR_KINDS_HPP

#include "junit/detail/document.hpp"

#include <quort/test/basic_cstring.hpp>
#include <quort/test/execution_monitor.hpp>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The type of the error that a case ended with this code gets: the code's
// name.
const_string error_code_name(execution_exception::error_code code);

// The document a run puts at its path before anything runs, so that the file
// reads as a failure until the run's own end replaces it: the root and its
// one suite named name, holding one case, "run", with an error of type
// "incomplete_run".
junit_run provisional_run(const_string name);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
