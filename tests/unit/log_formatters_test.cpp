/*
 * Drives the two log formatters directly, without the log object that would normally own them, and
 * compares the exact text they write. The tests build units, entry data and checkpoints with small
 * helpers, pass them to a formatter together with a string stream, and check the stream's
 * contents. An entry is written as a start, one or more values and a finish, in that order, on the
 * same formatter. Texts that name the running test case need a current one, so those tests run
 * their body inside run_in_test_case. The XML tests also parse the output, since a matching string
 * alone would not show that the expected text is well formed.
 */
#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/xml_log_formatter.hpp>

#include "foundation/build_info.hpp"

#include "../support/current_case.hpp"
#include "../support/xml_check.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

using namespace quort::unit_test;
using quort_tests::is_well_formed_xml;
using quort_tests::run_in_test_case;

namespace {

using entry_kind = unit_test_log_formatter::log_entry_types;

// Allocates the unit on the heap and hands it back by reference, so it outlives the calling test's
// scope. The body is an empty lambda because the formatters are handed the unit as data and its
// body is not what these tests look at.
test_case& make_case(const_string name)
{
    return *new test_case(name, callback0<ut_detail::unused>([] {}));
}

test_suite& make_suite(const_string name) { return *new test_suite(name); }

// Sets the file and line alone; other fields of the entry keep what the default constructor gives
// them. The file is taken by value and moved in, so callers can pass a literal.
log_entry_data entry_at(std::string file, std::uint32_t line)
{
    log_entry_data e;
    e.m_file = std::move(file);
    e.m_line = line;
    return e;
}

// An empty message stands for "no checkpoint text": in the exception tests below, a checkpoint
// with a file and line but no message produces no checkpoint output.
log_checkpoint_data checkpoint(std::string file, std::uint32_t line, std::string message)
{
    log_checkpoint_data cp;
    cp.m_file = std::move(file);
    cp.m_line = line;
    cp.m_message = std::move(message);
    return cp;
}

//____________________________________________________________________________
// Human-readable formatter

TEST(CompilerLogFormatter, LogStartAnnouncesTheNumberOfCases)
{
    // Zero cases give no text, one gives the singular "case", and larger counts give the plural.
    // The number is printed without digit grouping, as 1234 shows.
    struct row {
        counter_type n;
        char const* text;
    } const rows[] = {{0, ""},
                      {1, "Running 1 test case...\n"},
                      {2, "Running 2 test cases...\n"},
                      {1234, "Running 1234 test cases...\n"}};
    for (row const& r : rows) {
        // A new formatter and stream for each row keep one row's text and state out of the next.
        output::compiler_log_formatter f;
        std::ostringstream out;
        f.log_start(out, r.n);
        // The finish call must add nothing in this format: the expected texts end with the newline
        // of the start line.
        f.log_finish(out);
        EXPECT_EQ(r.text, out.str()) << r.n;
    }
}

TEST(CompilerLogFormatter, TestingTimeIsShownInMillisecondsOnlyForWholeMilliseconds)
{
    test_case& tc = make_case("t");
    // The elapsed time is in microseconds. It is printed in ms when it divides evenly by 1000 and
    // in mks otherwise: 2000000 becomes 2000ms, while 3500 leaves a remainder of 500 and stays
    // 3500mks. Zero drops the whole time suffix, even though it also divides evenly.
    struct row {
        unsigned long elapsed;
        char const* text;
    } const rows[] = {
        {0, "Leaving test case \"t\"\n"},
        {1000, "Leaving test case \"t\"; testing time: 1ms\n"},
        {999, "Leaving test case \"t\"; testing time: 999mks\n"},
        {1001, "Leaving test case \"t\"; testing time: 1001mks\n"},
        {3500, "Leaving test case \"t\"; testing time: 3500mks\n"},
        {2000000, "Leaving test case \"t\"; testing time: 2000ms\n"},
    };
    for (row const& r : rows) {
        output::compiler_log_formatter f;
        std::ostringstream out;
        f.test_unit_finish(out, tc, r.elapsed);
        EXPECT_EQ(r.text, out.str()) << r.elapsed;
    }
}

TEST(CompilerLogFormatter, UnitEventsNameTheKindAndTheName)
{
    test_case& tc = make_case("t");
    test_suite& ts = make_suite("Test Program");
    output::compiler_log_formatter f;
    std::ostringstream out;
    // One formatter and one stream take the whole sequence, so the expected text also fixes the
    // order of the lines and that each event ends its own line.
    f.test_unit_start(out, ts);
    f.test_unit_start(out, tc);
    f.test_unit_skipped(out, tc);
    f.test_unit_skipped(out, ts);
    f.test_unit_finish(out, ts, 0);
    EXPECT_EQ("Entering test suite \"Test Program\"\n"
              "Entering test case \"t\"\n"
              "Test case \"t\"is skipped\n"
              "Test suite \"Test Program\"is skipped\n"
              "Leaving test suite \"Test Program\"\n",
              out.str());
}

TEST(CompilerLogFormatter, EntriesOfEveryKind)
{
    // The prefix depends on the kind: a message has none, an info has the location but no test
    // case name, and the three more severe kinds have both.
    struct row {
        entry_kind kind;
        char const* text;
    } const rows[] = {
        {unit_test_log_formatter::et_info, "a.cpp(12): info: v1v2\n"},
        {unit_test_log_formatter::et_message, "v1v2\n"},
        {unit_test_log_formatter::et_warning, "a.cpp(12): warning in \"my case\": v1v2\n"},
        {unit_test_log_formatter::et_error, "a.cpp(12): error in \"my case\": v1v2\n"},
        {unit_test_log_formatter::et_fatal_error, "a.cpp(12): fatal error in \"my case\": v1v2\n"},
    };
    // log_entry_start is given no test case name, so "my case" in the expected texts has to come
    // from the test case current during the call.
    run_in_test_case("my case", [&] {
        for (row const& r : rows) {
            output::compiler_log_formatter f;
            std::ostringstream out;
            f.log_entry_start(out, entry_at("a.cpp", 12), r.kind);
            // Two values in one entry show that parts are joined with no separator, giving "v1v2",
            // and that the line break waits until the entry is finished.
            f.log_entry_value(out, "v1");
            f.log_entry_value(out, "v2");
            f.log_entry_finish(out);
            EXPECT_EQ(r.text, out.str()) << r.kind;
        }
    });
}

TEST(CompilerLogFormatter, EmptyFileNameStillGetsThePrefix)
{
    // With no file name the location shrinks to "(7): " but is not dropped or replaced. The words
    // "unknown location" belong to exception reports, not to ordinary entries.
    run_in_test_case("c", [] {
        output::compiler_log_formatter f;
        std::ostringstream out;
        f.log_entry_start(out, entry_at("", 7), unit_test_log_formatter::et_error);
        f.log_entry_value(out, "x");
        f.log_entry_finish(out);
        EXPECT_EQ("(7): error in \"c\": x\n", out.str());
    });
}

TEST(CompilerLogFormatter, ExceptionReports)
{
    // The place of the exception itself is reported as "unknown location(0)" even when the
    // checkpoint has a file and line. An empty explanation is replaced by a general sentence. The
    // checkpoint gets a second line of its own when it has a message: the third row has a.cpp and
    // 9 but no message, so nothing about it is printed.
    struct row {
        log_checkpoint_data cp;
        char const* explanation;
        char const* text;
    } const rows[] = {
        {checkpoint("", 0, ""), "std::runtime_error: boom",
         "unknown location(0): fatal error in \"c\": std::runtime_error: boom\n"},
        {checkpoint("", 0, ""), "",
         "unknown location(0): fatal error in \"c\": uncaught exception, system error or abort requested\n"},
        {checkpoint("a.cpp", 9, ""), "signal: memory access violation",
         "unknown location(0): fatal error in \"c\": signal: memory access violation\n"},
        {checkpoint("a/b.cpp", 9, "before the loop"), "unknown type",
         "unknown location(0): fatal error in \"c\": unknown type\n"
         "a/b.cpp(9): last checkpoint: before the loop\n"},
    };
    run_in_test_case("c", [&] {
        for (row const& r : rows) {
            output::compiler_log_formatter f;
            std::ostringstream out;
            f.log_exception(out, r.cp, r.explanation);
            EXPECT_EQ(r.text, out.str());
        }
    });
}

// The location form can be changed alone, by overriding print_prefix.
class bracket_formatter : public output::compiler_log_formatter {
protected:
    // Replaces the usual "file(line): " form. The override writes the trailing space itself,
    // because the caller puts the kind directly after the prefix.
    void print_prefix(std::ostream& out, const_string file, unsigned line) override
    {
        out << '[' << file << ':' << line << "] ";
    }
};

TEST(CompilerLogFormatter, PrintPrefixIsCalledVirtually)
{
    run_in_test_case("c", [] {
        bracket_formatter f;
        std::ostringstream out;
        f.log_entry_start(out, entry_at("a.cpp", 3), unit_test_log_formatter::et_warning);
        f.log_entry_value(out, "w");
        f.log_entry_finish(out);
        f.log_exception(out, checkpoint("b.cpp", 4, "cp"), "e");
        EXPECT_EQ("[a.cpp:3] warning in \"c\": w\n"
                  "[unknown location:0] fatal error in \"c\": e\n"
                  "[b.cpp:4] last checkpoint: cp\n",
                  out.str());
    });
}

TEST(BuildInfo, DescribesTheCompilerThatBuiltTheLibrary)
{
#if defined(__clang__)
    // Clang defines __GNUC__ as well, so it has to be tested first or the GNU branch would be
    // taken for it. The version macro is a string literal, which lets it be joined to the text
    // beside it.
    EXPECT_EQ(const_string("Clang version " __clang_version__), ut_detail::build_compiler());
#elif defined(__GNUC__)
    EXPECT_EQ(const_string("GNU C++ version " __VERSION__), ut_detail::build_compiler());
#endif
#if defined(__GLIBCXX__)
    // __GLIBCXX__ is a number rather than a string literal, so it is converted at run time instead
    // of being joined to the text by the compiler.
    EXPECT_EQ(std::string("GNU libstdc++ version ") + std::to_string(__GLIBCXX__), ut_detail::build_stl());
#endif
#if defined(__linux__)
    EXPECT_EQ(const_string("Linux"), ut_detail::build_platform());
#endif
    // The string is built from the begin of one call's result and the end of another's, so both
    // calls must return views of the same storage. regex_match has to cover the entire text:
    // "1.2.3" passes, while "1.2" or "1.2.3b" does not.
    EXPECT_TRUE(std::regex_match(std::string(ut_detail::build_version().begin(), ut_detail::build_version().end()),
                                 std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));
}

TEST(CompilerLogFormatter, BuildInfoLines)
{
    output::compiler_log_formatter f;
    std::ostringstream out;
    f.log_build_info(out);
    // The expected text calls the same build functions as the formatter, so this test fixes the
    // labels, their padding and their order; the values are checked in the test above.
    std::ostringstream expected;
    expected << "Platform: " << ut_detail::build_platform() << "\n"
             << "Compiler: " << ut_detail::build_compiler() << "\n"
             << "STL     : " << ut_detail::build_stl() << "\n"
             << "Quort   : " << ut_detail::build_version() << "\n";
    EXPECT_EQ(expected.str(), out.str());
}

//____________________________________________________________________________
// XML formatter

TEST(XmlLogFormatter, WholeRunOfTheExample)
{
    test_suite& ts = make_suite("Test Program");
    // Receives a copy of the text, because the stream is local to the lambda and the checks run
    // after it has returned.
    std::string log;
    run_in_test_case("t", [&] {
        output::xml_log_formatter f;
        std::ostringstream out;
        f.log_start(out, 1);
        f.test_unit_start(out, ts);
        // The current test case is the one run_in_test_case set up under the name "t", which is
        // why that name appears in the TestCase element.
        f.test_unit_start(out, framework::current_test_case());
        f.log_entry_start(out, entry_at("a.cpp", 12), unit_test_log_formatter::et_error);
        f.log_entry_value(out, "v");
        f.log_entry_finish(out);
        // The XML carries the elapsed number as it is, 250, with no unit and no conversion to
        // milliseconds. The suite finished next gets no TestingTime element.
        f.test_unit_finish(out, framework::current_test_case(), 250);
        f.test_unit_finish(out, ts, 0);
        f.log_finish(out);
        log = out.str();
    });
    EXPECT_EQ("<TestLog><TestSuite name=\"Test Program\"><TestCase name=\"t\"><Error file=\"a.cpp\" "
              "line=\"12\">v</Error><TestingTime>250</TestingTime></TestCase></TestSuite></TestLog>",
              log);
    EXPECT_TRUE(is_well_formed_xml(log));
}

TEST(XmlLogFormatter, EveryEntryKindAndEscapedValues)
{
    std::string log;
    run_in_test_case("c", [&] {
        output::xml_log_formatter f;
        std::ostringstream out;
        f.log_start(out, 0);
        // One formatter writes five entries in a row. log_entry_finish is not told the kind, so
        // the formatter has to remember it from the start call to close the right element, and
        // must take the new kind for the next entry.
        entry_kind const kinds[] = {unit_test_log_formatter::et_info, unit_test_log_formatter::et_message,
                                    unit_test_log_formatter::et_warning, unit_test_log_formatter::et_error,
                                    unit_test_log_formatter::et_fatal_error};
        for (entry_kind k : kinds) {
            f.log_entry_start(out, entry_at("d<ir>/a&b.cpp", 5), k);
            f.log_entry_value(out, "x < y");
            // The second part has its own special characters, so escaping has to be applied to
            // later values of an entry as well as to the first.
            f.log_entry_value(out, " & 'q'");
            f.log_entry_finish(out);
        }
        f.log_finish(out);
        log = out.str();
    });
    // The part that the five elements share: the attributes, the end of the opening tag and the
    // escaped value. Just the element name around it differs.
    std::string const attrs = " file=\"d&lt;ir&gt;/a&amp;b.cpp\" line=\"5\">x &lt; y &amp; &apos;q&apos;";
    EXPECT_EQ("<TestLog>"
              "<Info" +
                  attrs +
                  "</Info>"
                  "<Message" +
                  attrs +
                  "</Message>"
                  "<Warning" +
                  attrs +
                  "</Warning>"
                  "<Error" +
                  attrs +
                  "</Error>"
                  "<FatalError" +
                  attrs +
                  "</FatalError>"
                  "</TestLog>",
              log);
    EXPECT_TRUE(is_well_formed_xml(log));
}

TEST(XmlLogFormatter, EntriesKeepWhitespaceAndShowWhatXmlCannotCarryAsEscapes)
{
    // The fields are std::string rather than char const* because a value may contain a NUL; such
    // rows pass the length, 7 for the one that starts with NUL. Tab, CR, LF and the byte 0x7f stay
    // as they are, while other control characters become text such as \x01. Valid UTF-8 like the
    // pair c3 a9 is kept. In "\xc3(" the lead byte has no continuation, so that byte alone is
    // escaped and the parenthesis stays. The same rules hold for the file attribute, as the last
    // row shows.
    struct row {
        std::string file;
        std::string value;
        std::string text;
    } const rows[] = {
        {"a.cpp", "line 1\nline 2", "<Error file=\"a.cpp\" line=\"1\">line 1\nline 2</Error>"},
        {"a.cpp", std::string("\x01\t\x7f\xc3\xa9", 5),
         std::string("<Error file=\"a.cpp\" line=\"1\">\\x01\t\x7f\xc3\xa9</Error>")},
        {"a.cpp", std::string("\0\a\x1b\x1f\r\n ", 7),
         "<Error file=\"a.cpp\" line=\"1\">\\x00\\x07\\x1b\\x1f\r\n </Error>"},
        {"a.cpp", "\x80 \xc3( \xff", "<Error file=\"a.cpp\" line=\"1\">\\x80 \\xc3( \\xff</Error>"},
        {"d\tir\r\n/\xfe.cpp", "v", "<Error file=\"d\tir\r\n/\\xfe.cpp\" line=\"1\">v</Error>"},
    };
    run_in_test_case("c", [&] {
        for (row const& r : rows) {
            output::xml_log_formatter f;
            std::ostringstream out;
            // Without log_start there is no TestLog root, so each entry is a complete document by
            // itself and can be checked for well-formedness alone.
            f.log_entry_start(out, entry_at(r.file, 1), unit_test_log_formatter::et_error);
            f.log_entry_value(out, r.value);
            f.log_entry_finish(out);
            EXPECT_EQ(r.text, out.str()) << r.value;
            EXPECT_TRUE(is_well_formed_xml(out.str())) << r.value;
        }
    });
}

TEST(XmlLogFormatter, UnitsTimesAndSkippedUnits)
{
    test_suite& outer = make_suite("outer \"quoted\"");
    test_suite& skipped_suite = make_suite("s");
    test_case& fast = make_case("fast");
    test_case& skipped_case = make_case("t");
    output::xml_log_formatter f;
    std::ostringstream out;
    // The number of cases leaves no trace in the XML, unlike in the human-readable format.
    f.log_start(out, 3);
    f.test_unit_start(out, outer);
    f.test_unit_start(out, fast);
    // A test case with an elapsed time of 0 still gets its TestingTime element here, where the
    // human-readable format leaves the time out.
    f.test_unit_finish(out, fast, 0);
    // Skipped units are reported by this single call, with no start or finish around it, and come
    // out as self-closed elements inside the open suite.
    f.test_unit_skipped(out, skipped_case);
    f.test_unit_skipped(out, skipped_suite);
    f.test_unit_finish(out, outer, 0);
    f.log_finish(out);
    EXPECT_EQ("<TestLog><TestSuite name=\"outer &quot;quoted&quot;\">"
              "<TestCase name=\"fast\"><TestingTime>0</TestingTime></TestCase>"
              "<TestCase name=\"t\" skipped=\"yes\"/>"
              "<TestSuite name=\"s\" skipped=\"yes\"/>"
              "</TestSuite></TestLog>",
              out.str());
    EXPECT_TRUE(is_well_formed_xml(out.str()));
}

TEST(XmlLogFormatter, ExceptionReports)
{
    // An empty explanation leaves the element empty; the general sentence of the human-readable
    // format is not used. LastCheckpoint is nested inside Exception and, as there, depends on the
    // message: the second row has a file and line but no message and gets none. Explanation,
    // checkpoint file and message are all escaped, including bytes that are not valid UTF-8.
    struct row {
        log_checkpoint_data cp;
        char const* explanation;
        char const* text;
    } const rows[] = {
        {checkpoint("", 0, ""), "", "<Exception name=\"c&amp;d\"></Exception>"},
        {checkpoint("a.cpp", 3, ""), "std::exception: <oops>",
         "<Exception name=\"c&amp;d\">std::exception: &lt;oops&gt;</Exception>"},
        {checkpoint("a\"b.cpp", 3, "at 'x'"), "unknown type",
         "<Exception name=\"c&amp;d\">unknown type<LastCheckpoint file=\"a&quot;b.cpp\" line=\"3\">at "
         "&apos;x&apos;</LastCheckpoint></Exception>"},
        {checkpoint("a.cpp", 3, "at \xff"), "thrown \x80\xc3(",
         "<Exception name=\"c&amp;d\">thrown \\x80\\xc3(<LastCheckpoint file=\"a.cpp\" line=\"3\">at "
         "\\xff</LastCheckpoint></Exception>"},
    };
    // The ampersand in the case name shows that the name attribute is escaped too.
    run_in_test_case("c&d", [&] {
        for (row const& r : rows) {
            output::xml_log_formatter f;
            std::ostringstream out;
            f.log_exception(out, r.cp, r.explanation);
            EXPECT_EQ(r.text, out.str());
            EXPECT_TRUE(is_well_formed_xml(out.str()));
        }
    });
}

TEST(XmlLogFormatter, BuildInfoIsAnEmptyElementWithFourAttributes)
{
    output::xml_log_formatter f;
    std::ostringstream out;
    f.log_start(out, 1);
    f.log_build_info(out);
    f.log_finish(out);
    // Taking the values from the build functions keeps the test independent of the compiler and
    // platform. What it fixes is the attribute names, their order and the self-closed form.
    std::ostringstream expected;
    expected << "<TestLog><BuildInfo platform=\"" << ut_detail::build_platform() << "\" compiler=\""
             << ut_detail::build_compiler() << "\" stl=\"" << ut_detail::build_stl() << "\" quort=\""
             << ut_detail::build_version() << "\"/></TestLog>";
    EXPECT_EQ(expected.str(), out.str());
    EXPECT_TRUE(is_well_formed_xml(out.str()));
}

} // namespace
