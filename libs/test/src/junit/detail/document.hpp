#ifndef QUORT_TEST_SRC_JUNIT_DETAIL_DOCUMENT_HPP
#define QUORT_TEST_SRC_JUNIT_DETAIL_DOCUMENT_HPP

#include "foundation/byte_sink.hpp"

#include <quort/test/basic_cstring.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

// What a JUnit file says of one test case. Texts are kept as the run wrote
// them; the writer escapes them.
struct junit_case {
    enum outcome { running, passed, failed, error, skipped };

    std::string name;
    outcome result = running;
    // The first failure's text, the exception's text, or why the case was
    // skipped.
    std::string message;
    // The kind of an error: the name of the execution_exception code.
    std::string type;
    // Every failure, and for an error the exception last, as the
    // human-readable log writes them.
    std::string body;
    // The case's messages and warnings, as the human-readable log writes them.
    std::string output;
    // Monotonic clock, microseconds; time is the case's wall-clock duration.
    std::uint64_t start_us = 0;
    std::uint64_t time_us = 0;
};

// The cases of one test suite that holds them directly.
struct junit_suite {
    std::string name;
    std::string classname;
    // ISO 8601 local time at which the suite was entered.
    std::string timestamp;
    std::vector<junit_case> cases;
};

struct junit_run {
    std::string name;
    std::string hostname;
    std::uint64_t time_us = 0;
    std::vector<junit_suite> suites;
};

// How a case still running when the program is stopped by a signal ends.
struct junit_interruption {
    const_string message;
    const_string type;
    std::uint64_t now_us;
};

// Writes the whole document. Cases still running are left out, unless an
// interruption is given: they are then errors with its message and type.
// Counters are taken from the cases as written. Allocates nothing, so it
// serves in a signal handler.
void write_junit_document(byte_sink& out, junit_run const& run, junit_interruption const* interruption);

// Microseconds as seconds with six decimals, the form of the time attributes.
void write_seconds(byte_sink& out, std::uint64_t us);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
