/*
 * Checks how output_test_stream gathers text and compares it with strings, lengths and pattern
 * files, and how it writes such files. Comparisons empty the stream unless their flush argument is
 * false, so the tests are sequences in which each step depends on what the one before left. Tests
 * that open a pattern file run their body inside a quort test case, through the output_stream
 * fixture, and may then look at the log and the case's results.
 */
#include "../support/recording_observer.hpp"
#include "../support/scripted_run.hpp"

#include <quort/test/framework.hpp>
#include <quort/test/output_test_stream.hpp>
#include <quort/test/results_collector.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>

using namespace quort::unit_test;
using quort::test_tools::output_test_stream;
using quort::test_tools::predicate_result;

namespace {

std::string data_file(char const* name) { return std::string(QUORT_TEST_DATA_DIR) + "/" + name; }

// Gives an empty string where there is no message, so a test can compare the text without asking
// has_message first.
std::string message_of(predicate_result const& r) { return r.has_message() ? r.message_text() : std::string(); }

// A pattern file is opened under a check, which needs a running test case.
class output_stream : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The observers and the log are process-wide, so each test starts from a known set. The
        // collector supplies the results that run returns, and the log goes to log_text with
        // warnings let through.
        framework::reset_observers();
        framework::register_observer(results_collector);
        framework::register_observer(recorder);
        unit_test_log.set_stream(log_text);
        unit_test_log.set_threshold_level(ll_warning);
    }
    void TearDown() override
    {
        // recorder and log_text are members of this fixture and die with it, so the globals must
        // let go of them here.
        framework::reset_observers();
        unit_test_log.set_threshold_level(ll_error);
        unit_test_log.set_stream(std::cout);
    }

    // Runs the body as a quort test case and returns that case's results. GoogleTest checks inside
    // the body still count for the enclosing test.
    test_results const& run(std::function<void()> body) { return quort_tests::run_body(std::move(body)); }

    std::ostringstream log_text;
    quort_tests::recording_observer recorder;
};

} // namespace

TEST(output_test_stream, compares_the_accumulated_text)
{
    output_test_stream out;
    out << "abc";
    EXPECT_TRUE(out.is_equal("abc").value());
    // The successful comparison has already emptied the stream.
    EXPECT_TRUE(out.is_empty().value());

    out << "abc";
    // With false the text stays even though the comparison fails, so the three checks that follow
    // all see the same "abc".
    EXPECT_FALSE(out.is_equal("ABC", false).value());
    EXPECT_FALSE(out.is_equal("ab", false).value());
    predicate_result const wrong_length = out.check_length(4, false);
    EXPECT_FALSE(wrong_length.value());
    EXPECT_EQ(message_of(wrong_length), "Output content: \"abc\"");
    // Without false this check empties the stream, so the 'x' written next stands alone.
    EXPECT_TRUE(out.check_length(3).value());

    out << 'x';
    predicate_result const not_empty = out.is_empty();
    EXPECT_FALSE(not_empty.value());
    EXPECT_EQ(message_of(not_empty), "Output content: \"x\"");
    // The failed is_empty above has flushed the 'x', so asking again succeeds, and a success
    // carries no message.
    EXPECT_TRUE(out.is_empty().value());
    EXPECT_FALSE(out.is_empty().has_message());
}

TEST(output_test_stream, flush_and_length)
{
    output_test_stream out;
    out << "hello";
    EXPECT_EQ(out.length(), 5u);
    out.flush();
    EXPECT_EQ(out.length(), 0u);
    out << "hi";
    EXPECT_TRUE(out.is_equal("hi").value());
}

TEST(output_test_stream, no_pattern_file_gives_an_io_failure_and_no_warning)
{
    std::ostringstream log_text;
    unit_test_log.set_stream(log_text);
    // The lowest threshold lets every entry through, so an empty log at the end means that nothing
    // was reported at all.
    unit_test_log.set_threshold_level(ll_success);
    {
        output_test_stream out("");
        out << "x";
        predicate_result const r = out.match_pattern();
        EXPECT_FALSE(r.value());
        EXPECT_EQ(message_of(r), "I/O failure");
        // A match that fails for want of a file still drops the text.
        EXPECT_TRUE(out.is_empty().value());
    }
    // log_text is local to this test, so the log has to be pointed elsewhere before it goes out of
    // scope.
    unit_test_log.set_threshold_level(ll_error);
    unit_test_log.set_stream(std::cout);
    EXPECT_EQ(log_text.str(), "");
}

TEST_F(output_stream, an_unopenable_pattern_file_is_a_warning_not_a_failure)
{
    test_results const& r = run([] {
        output_test_stream reading("/nonexistent/dir/p.txt");
        // The second argument false opens the file for writing instead of reading, which gives the
        // other wording of the warning.
        output_test_stream writing("/nonexistent/dir/q.txt", false);
        reading << "x";
        EXPECT_EQ(message_of(reading.match_pattern()), "I/O failure");
        EXPECT_TRUE(reading.is_empty().value());
    });
    std::string const log = log_text.str();
    EXPECT_NE(log.find("warning in \"t\": Couldn't open pattern file /nonexistent/dir/p.txt for reading\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("warning in \"t\": Couldn't open pattern file /nonexistent/dir/q.txt for writing\n"),
              std::string::npos)
        << log;
    // A file that can't be opened is logged but not counted, so the test case still passes.
    EXPECT_EQ(r.assertions_failed, 0u);
    EXPECT_TRUE(r.passed());
}

// Line ends of one carriage return and a line feed, and of runs of them:
// "\r\r\n" and "\r\r\r\n".
TEST_F(output_stream, matches_lf_output_against_carriage_returns_before_the_line_feeds)
{
    for (char const* file : {"crlf_lines.pattern", "cr_runs.pattern"}) {
        // A fresh run for each file keeps the counts apart, so the passed checks do not add up
        // over the loop.
        test_results const& r = run([file] {
            output_test_stream out(data_file(file));
            out << "line one\nline two\n";
            predicate_result const m = out.match_pattern();
            EXPECT_TRUE(m.value()) << file << ": " << message_of(m);
        });
        // The open itself is a passed check.
        EXPECT_EQ(r.assertions_passed, 2u) << file;
    }
    // No warning may have been logged in either run.
    EXPECT_EQ(log_text.str(), "");
}

TEST_F(output_stream, a_mismatch_shows_both_sides_from_its_position)
{
    run([] {
        output_test_stream out(data_file("mismatch.pattern"));
        out << "abcdefgh";
        predicate_result const m = out.match_pattern();
        EXPECT_FALSE(m.value());
        // Positions count from 0: 'a' and 'b' match, and 'c' at position 2 meets 'X'. Both sides
        // are then shown from there, five characters each.
        EXPECT_EQ(message_of(m), "Mismatch at position 2\n...cdefg...\n...Xdefg...");
        EXPECT_TRUE(out.is_empty().value());
    });
}

TEST_F(output_stream, the_end_of_the_pattern_is_a_mismatch)
{
    run([] {
        output_test_stream out(data_file("short.pattern"));
        out << "shorter";
        // The five letters of "short" match, so position 5 is the 'e'. The output side shows the
        // remaining "er", and the pattern side has nothing left between its dots.
        EXPECT_EQ(message_of(out.match_pattern()), "Mismatch at position 5\n...er...\n......");
    });
}

TEST_F(output_stream, successive_matches_walk_through_the_file)
{
    run([] {
        output_test_stream out(data_file("two_lines.pattern"));
        // With no output yet there is nothing to compare, so this succeeds and takes nothing from
        // the file.
        EXPECT_TRUE(out.match_pattern().value());
        out << "first line\n";
        EXPECT_TRUE(out.match_pattern().value());
        out << "second";
        // The file position moves past "second" although false keeps the text in the stream. The
        // flush below is therefore needed, or "second" would be compared again with what follows
        // it in the file.
        EXPECT_TRUE(out.match_pattern(false).value());
        out.flush();
        out << " line\n";
        EXPECT_TRUE(out.match_pattern().value());
    });
}

TEST_F(output_stream, saves_a_pattern_that_later_matches)
{
    std::string const file = ::testing::TempDir() + "quort_saved.pattern";
    run([&] {
        {
            // The inner block destroys the saving stream, which closes the file before it is read
            // back.
            output_test_stream save(file, false);
            save << "one\n";
            EXPECT_TRUE(save.match_pattern().value());
            save << "two\n";
            // Each call writes only the text gathered since the last one, so the file gets "one"
            // and "two" once each.
            EXPECT_TRUE(save.match_pattern().value());
        }
        std::ifstream in(file);
        std::string const saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved, "one\ntwo\n");

        output_test_stream match(file);
        // Two saves can be matched by a single comparison, since the file keeps no mark between
        // them.
        match << "one\ntwo\n";
        EXPECT_TRUE(match.match_pattern().value());
    });
    // Runs after the body, when the stream that reads the file is gone.
    std::remove(file.c_str());
}
