/*
 * Writes a document to a temporary file, runs xmllint on it through a shell and turns the exit
 * status into a test assertion. A failure carries the document and what the tool printed.
 */
#ifndef QUORT_TESTS_SUPPORT_XML_CHECK_HPP
#define QUORT_TESTS_SUPPORT_XML_CHECK_HPP

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace quort_tests {

// Hands the document to a real XML parser (xmllint), so that well-formedness
// is judged independently of the code that wrote it.
inline ::testing::AssertionResult is_well_formed_xml(std::string const& document)
{
    char path[] = "/tmp/quort_xml_check_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return ::testing::AssertionFailure() << "cannot create a temporary file";
    bool written = write(fd, document.data(), document.size()) == static_cast<ssize_t>(document.size());
    close(fd);
    if (!written) {
        unlink(path);
        return ::testing::AssertionFailure() << "cannot write " << path;
    }

    // The shell sends stderr into the pipe too, since popen reads only stdout and the diagnostics
    // would be lost.
    std::string command = std::string("xmllint --noout ") + path + " 2>&1";
    std::string diagnostics;
    // Stays nonzero if popen fails, so a check that could not run counts as a failure.
    int status = -1;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            diagnostics += buffer;
        status = pclose(pipe);
    }
    unlink(path);

    if (status == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not well-formed XML:\n" << document << "\nxmllint said:\n" << diagnostics;
}

} // namespace quort_tests

#endif
