#ifndef QUORT_TEST_SRC_JUNIT_DETAIL_FILE_HPP
#define QUORT_TEST_SRC_JUNIT_DETAIL_FILE_HPP

#include "junit/detail/document.hpp"

#include <quort/test/basic_cstring.hpp>

#include <string>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Where a JUnit document goes. Into a regular file, or a path that does not
// exist yet, it is written whole to a temporary file beside the path and
// then renamed over it, so that a reader finds the old file or the new one,
// never a part of one. Into anything else that exists (a device, a FIFO, a
// socket) it is written directly, as a rename would replace the node itself.
class junit_file {
public:
    // Also removes the temporary files that runs killed while writing to the
    // same path left behind.
    void set_path(const_string path);

    std::string const& path() const { return m_path; }

    // "standard output" or "standard error" when that stream is the same
    // file (same device and inode) as the path; null when neither is. A
    // character device, a terminal or /dev/null, is never such a file: what
    // goes there spoils nothing else written there.
    char const* shared_standard_stream() const;

    // Puts the provisional document of the run, named name, at the path
    // (see provisional_run), so that the file reads as a failure until the
    // results replace it. A document written in place cannot be taken back,
    // so there the results alone go. When it cannot be written, the path is
    // removed: no file is better than an earlier run's results. Nothing is
    // said then, as the results will fail alike and say so.
    void write_provisional(const_string name);
    // Writes the provisional document anew under this name, if there is one
    // and it has another; before the run.
    void rename_provisional(const_string name);

    // False, after a message naming the path on standard error, when the
    // file could not be written; the path is then as it was. With an
    // interruption this runs inside a signal handler and calls nothing that
    // is unsafe there; its message then gives the error's number rather than
    // its text.
    bool write(junit_run const& run, junit_interruption const* interruption) const;

private:
    // True when documents go into the path directly, not by a rename: the
    // path exists and is not a regular file.
    bool written_in_place() const;
    // The errno of what failed, or 0.
    int write_document(junit_run const& run, junit_interruption const* interruption) const;

    std::string m_path;
    std::string m_temp_path;
    // Empty while the path holds no provisional document of this run.
    std::string m_provisional_name;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
