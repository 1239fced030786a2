/*
 * Pins the exact text of the JUnit XML document and the behaviour of the buffered sink it is
 * written through. The sink tests cover numbers, delivery in blocks and lasting failure. Two
 * document tests share one sample run holding passed, failed, error, skipped and still running
 * cases. Writing it without an interruption drops the running cases, and writing it with one turns
 * them into errors, so the counts differ between the two.
 */
#include "junit/detail/document.hpp"

#include "../support/string_sink.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace quort::unit_test::ut_detail;
using quort_tests::string_sink;

// Zero must still give one digit, and the largest 64-bit value needs all 20, so both ends of the
// conversion are covered.
TEST(byte_sink, numbers_are_decimal)
{
    string_sink out;
    out.put_number(0);
    out.put(' ');
    out.put_number(1234567890);
    out.put(' ');
    out.put_number(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(out.text(), "0 1234567890 18446744073709551615");
}

TEST(byte_sink, long_texts_go_on_in_blocks_and_arrive_whole)
{
    std::string const text(10000, 'x');
    string_sink out;
    out.put(quort::unit_test::const_string(text));
    EXPECT_EQ(out.text(), text);
    // With blocks of 4096 bytes, the 10000 bytes arrive as 4096 + 4096 + 1808, which makes three.
    EXPECT_EQ(out.blocks(), 3u);
}

TEST(byte_sink, a_refused_block_fails_the_sink_for_good)
{
    // The sink takes one block and refuses the next: of 5000 bytes the first 4096 arrive and the
    // other 904 are lost.
    string_sink out(1);
    out.put(quort::unit_test::const_string(std::string(5000, 'x')));
    EXPECT_FALSE(out.flush());
    // A later put must not revive the sink. If it did, the document could go on after a gap and
    // the writer would report success.
    out.put('y');
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(out.text().size(), 4096u);
}

struct seconds_case {
    std::uint64_t us;
    char const* text;
};

class seconds : public ::testing::TestWithParam<seconds_case> {};

TEST_P(seconds, have_six_decimals)
{
    string_sink out;
    write_seconds(out, GetParam().us);
    EXPECT_EQ(out.text(), GetParam().text);
}

// 61500001 splits into 61 whole seconds and 500001 microseconds. The small values show that the
// fraction is padded with leading zeros to six digits, as 250 becomes 0.000250.
INSTANTIATE_TEST_SUITE_P(cases, seconds,
                         ::testing::Values(seconds_case{0, "0.000000"}, seconds_case{1, "0.000001"},
                                           seconds_case{250, "0.000250"}, seconds_case{999999, "0.999999"},
                                           seconds_case{1000000, "1.000000"}, seconds_case{61500001, "61.500001"}));

// Fills in what every sample case needs. Message, type, body, output and start stay as junit_case
// makes them until the caller sets them.
junit_case make_case(char const* name, junit_case::outcome result, std::uint64_t time_us)
{
    junit_case tc;
    tc.name = name;
    tc.result = result;
    tc.time_us = time_us;
    return tc;
}

junit_run sample_run()
{
    junit_run run;
    run.name = "Master";
    run.hostname = "host";
    run.time_us = 5000000;

    junit_suite direct;
    direct.name = "Master";
    direct.classname = "Master";
    direct.timestamp = "2024-01-02T03:04:05";
    direct.cases.push_back(make_case("passes", junit_case::passed, 10));
    junit_case failing = make_case("fails", junit_case::failed, 20);
    // No type is set for this failure, yet the document is expected to show type="check".
    failing.message = "check a == b failed";
    failing.body = "a.cpp(3): error in \"fails\": check a == b failed\n";
    failing.output = "a.cpp(2): warning in \"fails\": condition x is not satisfied\n";
    direct.cases.push_back(failing);
    run.suites.push_back(direct);

    junit_suite nested;
    // The second part of this path is in/ner, whose own slash is marked by a backslash to tell it
    // from the separator. The class name joins the parts with a dot and keeps that slash bare.
    nested.name = "outer/in\\/ner";
    nested.classname = "outer.in/ner";
    nested.timestamp = "2024-01-02T03:04:06";
    junit_case throwing = make_case("throws", junit_case::error, 30);
    throwing.message = "std::runtime_error: <boom>";
    throwing.type = "cpp_exception";
    throwing.body = "unknown location(0): fatal error in \"throws\": std::runtime_error: <boom>\n";
    nested.cases.push_back(throwing);
    junit_case skipped = make_case("later", junit_case::skipped, 0);
    skipped.message = "dependency \"throws\" did not pass";
    nested.cases.push_back(skipped);
    junit_case running = make_case("crashes", junit_case::running, 0);
    // The start matters only to an interrupted run, where the time of the case is the interruption
    // time less this: 4000 - 1000 microseconds gives 0.003000 seconds.
    running.start_us = 1000;
    running.body = "a.cpp(9): error in \"crashes\": check p failed\n";
    nested.cases.push_back(running);
    run.suites.push_back(nested);

    // A suite whose only case is still running has nothing to show in a finished run, so it must
    // vanish whole and not appear as an empty element.
    junit_suite only_running;
    only_running.name = "other";
    only_running.classname = "other";
    only_running.timestamp = "2024-01-02T03:04:07";
    only_running.cases.push_back(running);
    run.suites.push_back(only_running);
    return run;
}

char const* const sample_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST(junit_document, a_finished_run_leaves_out_the_cases_still_running)
{
    string_sink out;
    // A null interruption stands for a run that came to its end. Suite times are sums over the
    // written cases (10 + 20 microseconds give 0.000030), while the time of the root is the run's
    // own, 5.000000. The root counts 2 + 2 tests, as neither of the two running cases is included.
    write_junit_document(out, sample_run(), nullptr);
    std::string const expected =
        std::string(sample_head) +
        "<testsuites name=\"Master\" tests=\"4\" failures=\"1\" errors=\"1\" time=\"5.000000\">\n"
        "  <testsuite name=\"Master\" tests=\"2\" failures=\"1\" errors=\"0\" skipped=\"0\" time=\"0.000030\""
        " timestamp=\"2024-01-02T03:04:05\" hostname=\"host\">\n"
        "    <testcase name=\"passes\" classname=\"Master\" time=\"0.000010\"/>\n"
        "    <testcase name=\"fails\" classname=\"Master\" time=\"0.000020\">\n"
        "      <failure message=\"check a == b failed\" type=\"check\">a.cpp(3): error in &quot;fails&quot;: check a "
        "== b failed\n"
        "</failure>\n"
        "      <system-out>a.cpp(2): warning in &quot;fails&quot;: condition x is not satisfied\n"
        "</system-out>\n"
        "    </testcase>\n"
        "  </testsuite>\n"
        "  <testsuite name=\"outer/in\\/ner\" tests=\"2\" failures=\"0\" errors=\"1\" skipped=\"1\" time=\"0.000030\""
        " timestamp=\"2024-01-02T03:04:06\" hostname=\"host\">\n"
        "    <testcase name=\"throws\" classname=\"outer.in/ner\" time=\"0.000030\">\n"
        "      <error message=\"std::runtime_error: &lt;boom&gt;\" type=\"cpp_exception\">unknown location(0): fatal "
        "error in &quot;throws&quot;: std::runtime_error: &lt;boom&gt;\n"
        "</error>\n"
        "    </testcase>\n"
        "    <testcase name=\"later\" classname=\"outer.in/ner\" time=\"0.000000\">\n"
        "      <skipped message=\"dependency &quot;throws&quot; did not pass\"/>\n"
        "    </testcase>\n"
        "  </testsuite>\n"
        "</testsuites>\n";
    EXPECT_EQ(out.text(), expected);
    EXPECT_TRUE(quort_tests::is_well_formed_xml(expected));
}

TEST(junit_document, an_interruption_ends_the_running_cases_as_errors)
{
    string_sink out;
    junit_interruption const interruption{"signal: memory access violation", "system_fatal_error", 4000};
    write_junit_document(out, sample_run(), &interruption);
    std::string const text = out.text();

    // The two running cases now count: 4 + 2 tests and 1 + 2 errors. The failures stay at one.
    EXPECT_NE(text.find("<testsuites name=\"Master\" tests=\"6\" failures=\"1\" errors=\"3\""), std::string::npos);
    // Message and type come from the interruption, but the body is still the log text the case had
    // gathered, so the earlier error is not lost.
    std::string const crashed = "    <testcase name=\"crashes\" classname=\"other\" time=\"0.003000\">\n"
                                "      <error message=\"signal: memory access violation\" type=\"system_fatal_error\">"
                                "a.cpp(9): error in &quot;crashes&quot;: check p failed\n"
                                "</error>\n"
                                "    </testcase>\n";
    EXPECT_NE(text.find(crashed), std::string::npos) << text;
    EXPECT_NE(text.find("<testsuite name=\"other\" tests=\"1\" failures=\"0\" errors=\"1\" skipped=\"0\""),
              std::string::npos);
    EXPECT_TRUE(quort_tests::is_well_formed_xml(text));
}

// Without suites the root element is still written, with zero counts, so the output remains a
// complete document.
TEST(junit_document, a_run_without_cases_is_an_empty_root)
{
    junit_run run;
    run.name = "Empty";
    string_sink out;
    write_junit_document(out, run, nullptr);
    EXPECT_EQ(out.text(), std::string(sample_head) +
                              "<testsuites name=\"Empty\" tests=\"0\" failures=\"0\" errors=\"0\""
                              " time=\"0.000000\">\n</testsuites>\n");
}

} // namespace
