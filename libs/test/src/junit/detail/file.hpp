#ifndef QUORT_TEST_SRC_JUNIT_DETAIL_FILE_HPP
#define QUORT_TEST_SRC_JUNIT_DETAIL_FILE_HPP

#include "junit/detail/document.hpp"

#include <quort/test/basic_cstring.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Where a JUnit document goes. It is written whole to a file beside the
// path and then renamed over it, so that a reader finds the old file or the
// new one, never a part of one.
class junit_file {
public:
    void set_path(const_string path);

    // False, after a message naming the path on standard error, when the
    // file could not be written. With an interruption this runs inside a
    // signal handler and calls nothing that is unsafe there; its message then
    // gives the error's number rather than its text.
    bool write(junit_run const& run, junit_interruption const* interruption) const;

private:
    std::string m_path;
    std::string m_temp_path;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
