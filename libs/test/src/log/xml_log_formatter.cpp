/*
 * Writes the log as one XML document without line breaks between elements: a TestLog root, suites
 * and cases nested in it, and entries and exceptions among them. Start and finish methods each
 * write half an element, so the result is well formed only when their calls are paired and
 * properly nested. Test names, messages and values go through the escaping writers, while tag
 * names are written as they are. The one thing remembered between calls is m_entry_tag, from an
 * entry's start to its finish.
 */
#include <quort/test/xml_log_formatter.hpp>

#include <quort/test/unit_test_suite.hpp>

#include "foundation/build_info.hpp"
#include "monitor/crash_stack.hpp"
#include "running/check_context.hpp"
#include "text/xml_text.hpp"

#include <ostream>
#include <string>

namespace quort {
namespace unit_test {
namespace output {

using ut_detail::write_xml_attribute;
using ut_detail::write_xml_text;
using ut_detail::xml_escaping;

namespace {

// Serves the opening and the closing tag alike, so the two match. Whatever is not a case counts as
// a suite.
const_string unit_element(test_unit const& tu) { return tu.type == case_unit ? "TestCase" : "TestSuite"; }

} // namespace

void xml_log_formatter::log_start(std::ostream& out, counter_type) { out << "<TestLog>"; }

void xml_log_formatter::log_finish(std::ostream& out) { out << "</TestLog>"; }

void xml_log_formatter::log_build_info(std::ostream& out)
{
    // Build descriptions come from the compiler, not from tests: unescaped.
    out << "<BuildInfo"
        << " platform=\"" << ut_detail::build_platform() << '"' << " compiler=\"" << ut_detail::build_compiler() << '"'
        << " stl=\"" << ut_detail::build_stl() << '"' << " quort=\"" << ut_detail::build_version() << '"' << "/>";
}

void xml_log_formatter::test_unit_start(std::ostream& out, test_unit const& tu)
{
    out << '<' << unit_element(tu);
    write_xml_attribute(out, "name", tu.name);
    out << '>';
}

void xml_log_formatter::test_unit_finish(std::ostream& out, test_unit const& tu, unsigned long elapsed)
{
    // Only cases carry a time, written as received, as the last child before the closing tag.
    if (tu.type == case_unit)
        out << "<TestingTime>" << elapsed << "</TestingTime>";
    out << "</" << unit_element(tu) << '>';
}

void xml_log_formatter::test_unit_skipped(std::ostream& out, test_unit const& tu)
{
    out << '<' << unit_element(tu);
    write_xml_attribute(out, "name", tu.name);
    write_xml_attribute(out, "skipped", "yes");
    // Closed at once: a skipped unit needs no test_unit_finish() to complete its element.
    out << "/>";
}

void xml_log_formatter::log_exception(std::ostream& out, log_checkpoint_data const& checkpoint,
                                      const_string explanation)
{
    out << "<Exception";
    write_xml_attribute(out, "name", ut_detail::check_context_name());
    out << '>';
    write_xml_text(out, explanation, xml_escaping::raw_whitespace);
    // Read but not released here, since another sink may still need it;
    // unit_test_log_t::exception_caught() drops it after the last one.
    const_string const stack = quort::detail::kept_crash_stack();
    if (!stack.is_empty()) {
        out << "<Stack>";
        write_xml_text(out, stack, xml_escaping::raw_whitespace);
        out << "</Stack>";
    }

    // An empty message stands for no checkpoint, and its file and line are then left out too. The
    // contexts below are written either way, as siblings of LastCheckpoint.
    if (!checkpoint.m_message.empty()) {
        out << "<LastCheckpoint";
        write_xml_attribute(out, "file", checkpoint.m_file);
        write_xml_attribute(out, "line", checkpoint.m_line);
        out << '>';
        write_xml_text(out, checkpoint.m_message, xml_escaping::raw_whitespace);
        out << "</LastCheckpoint>";
    }
    for (std::string const& context : checkpoint.m_contexts)
        log_entry_context(out, context);
    out << "</Exception>";
}

void xml_log_formatter::log_entry_start(std::ostream& out, log_entry_data const& entry, log_entry_types let)
{
    // Indexed by the entry type without a range check, so the order must follow the enumerators of
    // log_entry_types: 0 gives Info, 4 gives FatalError.
    static const_string const entry_tags[] = {"Info", "Message", "Warning", "Error", "FatalError"};

    // Kept for log_entry_finish(), which is not told the type. The tags are string literals, so
    // they stay valid between the calls.
    m_entry_tag = entry_tags[let];
    out << '<' << m_entry_tag;
    write_xml_attribute(out, "file", entry.m_file);
    write_xml_attribute(out, "line", entry.m_line);
    out << '>';
}

// May be called several times for one entry; the pieces join with nothing between them.
void xml_log_formatter::log_entry_value(std::ostream& out, const_string value)
{
    write_xml_text(out, value, xml_escaping::raw_whitespace);
}

void xml_log_formatter::log_entry_finish(std::ostream& out)
{
    out << "</" << m_entry_tag << '>';
    // Forgets the tag, so that it lasts no longer than its entry.
    m_entry_tag = const_string();
}

// Writes the same element inside an entry and, called from log_exception(), inside an Exception.
void xml_log_formatter::log_entry_context(std::ostream& out, const_string message)
{
    out << "<Context>";
    write_xml_text(out, message, xml_escaping::raw_whitespace);
    out << "</Context>";
}

} // namespace output
} // namespace unit_test
} // namespace quort
