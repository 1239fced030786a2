/*
 * Writes the results of a run as a JUnit XML document, straight into a byte sink. Counters are
 * attributes that precede the elements they describe, so the cases are walked once to count and
 * again to write. Both walks take a case's outcome and time from the same two helpers, which keeps
 * the counters equal to what is written, also when an interruption turns running cases into
 * errors. Code added here must not allocate, as the writer also serves in a signal handler.
 */
#include "junit/detail/document.hpp"

#include "text/xml_text.hpp"

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// Totals for one suite or for the whole run. Passed cases have no counter of their own and show up
// in tests alone.
struct case_counts {
    std::uint64_t tests = 0;
    std::uint64_t failures = 0;
    std::uint64_t errors = 0;
    std::uint64_t skipped = 0;
    std::uint64_t time_us = 0;
};

// The outcome a case is written with, or running when it is left out.
junit_case::outcome written_outcome(junit_case const& tc, junit_interruption const* interruption)
{
    if (tc.result == junit_case::running && interruption)
        return junit_case::error;
    return tc.result;
}

std::uint64_t written_time(junit_case const& tc, junit_interruption const* interruption)
{
    // A case cut short has no final time yet, so it is taken from the clock: started at 5000000
    // and interrupted at 7500000 gives 2500000. A start later than now gives 0 instead of wrapping
    // round.
    if (tc.result == junit_case::running && interruption)
        return interruption->now_us > tc.start_us ? interruption->now_us - tc.start_us : 0;
    return tc.time_us;
}

// Adds to counts without resetting them, so one object can gather several suites.
void count(case_counts& counts, junit_suite const& suite, junit_interruption const* interruption)
{
    for (junit_case const& tc : suite.cases) {
        junit_case::outcome const result = written_outcome(tc, interruption);
        if (result == junit_case::running)
            continue;
        ++counts.tests;
        // A comparison adds 1 or 0, so a case raises at most one of these three.
        counts.failures += result == junit_case::failed;
        counts.errors += result == junit_case::error;
        counts.skipped += result == junit_case::skipped;
        counts.time_us += written_time(tc, interruption);
    }
}

void attribute(byte_sink& out, const_string name, const_string value)
{
    out.put(' ');
    out.put(name);
    out.put("=\"");
    // The value is escaped, whereas the name is written as it stands and must already be a valid
    // XML name.
    write_xml_text(out, value, xml_escaping::attribute);
    out.put('"');
}

void number_attribute(byte_sink& out, const_string name, std::uint64_t value)
{
    out.put(' ');
    out.put(name);
    out.put("=\"");
    out.put_number(value);
    out.put('"');
}

// The strictest readers take a count of skipped cases on a test suite only,
// not on the run.
void counters(byte_sink& out, case_counts const& counts, bool with_skipped)
{
    number_attribute(out, "tests", counts.tests);
    number_attribute(out, "failures", counts.failures);
    number_attribute(out, "errors", counts.errors);
    if (with_skipped)
        number_attribute(out, "skipped", counts.skipped);
    out.put(" time=\"");
    write_seconds(out, counts.time_us);
    out.put('"');
}

void text_element(byte_sink& out, const_string tag, const_string text)
{
    out.put("      <");
    out.put(tag);
    out.put('>');
    write_xml_text(out, text, xml_escaping::content);
    out.put("</");
    out.put(tag);
    out.put(">\n");
}

void write_case(byte_sink& out, junit_suite const& suite, junit_case const& tc, junit_interruption const* interruption)
{
    junit_case::outcome const result = written_outcome(tc, interruption);
    // The two differ in one case alone: a running test case that the interruption turned into an
    // error. A true value therefore also means that interruption is not null.
    bool const interrupted = result != tc.result;

    out.put("    <testcase");
    attribute(out, "name", tc.name);
    attribute(out, "classname", suite.classname);
    out.put(" time=\"");
    write_seconds(out, written_time(tc, interruption));
    out.put('"');

    // With nothing to nest, the element closes itself. A passed case that has output still needs
    // the long form.
    if (result == junit_case::passed && tc.output.empty()) {
        out.put("/>\n");
        return;
    }
    out.put(">\n");

    switch (result) {
        case junit_case::failed:
        case junit_case::error:
            out.put(result == junit_case::failed ? "      <failure" : "      <error");
            // An interrupted case has no final message or type of its own, so both come from the
            // interruption; the body still holds what was recorded before it.
            attribute(out, "message", interrupted ? interruption->message : const_string(tc.message));
            // Failed checks make a failure; the kind of an error says what ended the case.
            attribute(out, "type",
                      result == junit_case::failed ? const_string("check")
                      : interrupted                ? interruption->type
                                                   : const_string(tc.type));
            out.put('>');
            write_xml_text(out, tc.body, xml_escaping::content);
            out.put(result == junit_case::failed ? "</failure>\n" : "</error>\n");
            break;
        case junit_case::skipped:
            out.put("      <skipped");
            attribute(out, "message", tc.message);
            out.put("/>\n");
            break;
        // The caller leaves out cases still running, and a passed case gets no element for its
        // result.
        case junit_case::running:
        case junit_case::passed: break;
    }

    if (!tc.output.empty())
        text_element(out, "system-out", tc.output);
    out.put("    </testcase>\n");
}

} // namespace

// Uses integers alone and prints all six decimals: 1234567 gives 1.234567 and 50 gives 0.000050.
// The loop takes one digit per step, from hundred thousands down to units, which keeps the leading
// zeros.
void write_seconds(byte_sink& out, std::uint64_t us)
{
    out.put_number(us / 1000000);
    out.put('.');
    std::uint64_t fraction = us % 1000000;
    for (std::uint64_t digit = 100000; digit != 0; digit /= 10) {
        out.put(static_cast<char>('0' + fraction / digit));
        fraction %= digit;
    }
}

void write_junit_document(byte_sink& out, junit_run const& run, junit_interruption const* interruption)
{
    case_counts total;
    for (junit_suite const& suite : run.suites)
        count(total, suite, interruption);
    // Replaces the sum of the case times with the run's own duration, which may differ from it.
    total.time_us = run.time_us;

    out.put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites");
    attribute(out, "name", run.name);
    counters(out, total, false);
    out.put(">\n");

    for (junit_suite const& suite : run.suites) {
        case_counts counts;
        count(counts, suite, interruption);
        // Skips a suite with no case to write, be it empty or with its cases all still running and
        // no interruption given.
        if (counts.tests == 0)
            continue;
        out.put("  <testsuite");
        attribute(out, "name", suite.name);
        counters(out, counts, true);
        attribute(out, "timestamp", suite.timestamp);
        attribute(out, "hostname", run.hostname);
        out.put(">\n");
        for (junit_case const& tc : suite.cases)
            if (written_outcome(tc, interruption) != junit_case::running)
                write_case(out, suite, tc, interruption);
        out.put("  </testsuite>\n");
    }
    out.put("</testsuites>\n");
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
