#include "log/fatal_entry.hpp"
#include "log/detail/fatal_entry.hpp"

#include <quort/test/compiler_log_formatter.hpp>
#include <quort/test/tap_log_formatter.hpp>
#include <quort/test/unit_test_parameters.hpp>
#include <quort/test/unit_test_suite.hpp>
#include <quort/test/xml_log_formatter.hpp>

#include "foundation/byte_sink.hpp"
#include "log/tap_case_line.hpp"
#include "monitor/crash_stack.hpp"
#include "running/check_context.hpp"
#include "text/xml_text.hpp"

#include <atomic>
#include <iostream>
#include <typeinfo>
#include <vector>

#include <unistd.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

namespace {

// The log's own sink as the handler must write it: a descriptor, or -1
// when the handler cannot reach the stream.
struct own_sink_form {
    int fd = -1;
    bool xml = false;
    bool tap = false;
    bool takes_fatal_errors = false;
};

own_sink_form s_form;
// The elements the XML log has open, innermost last: 'c' for a test case,
// 's' for a suite.
std::vector<char> s_open_units;
std::atomic<bool> s_exception_logged{false};

int descriptor_of(std::ostream const* stream)
{
    if (stream == &std::cout)
        return STDOUT_FILENO;
    if (stream == &std::cerr)
        return STDERR_FILENO;
    return -1;
}

// Each line of the stack after the lead, indented by four blanks.
void write_indented(byte_sink& out, const_string stack, const_string lead)
{
    bool line_start = true;
    for (char const c : stack) {
        if (line_start) {
            out.put(lead);
            out.put("    ");
        }
        out.put(c);
        line_start = c == '\n';
    }
    if (!line_start)
        out.put('\n');
}

void write_entry(byte_sink& out, const_string text, const_string stack)
{
    const_string const name = check_context_name();
    if (s_form.xml) {
        out.put("<Exception name=\"");
        write_xml_text(out, name, xml_escaping::raw_whitespace);
        out.put("\">");
        write_xml_text(out, text, xml_escaping::raw_whitespace);
        if (!stack.is_empty()) {
            out.put("<Stack>");
            write_xml_text(out, stack, xml_escaping::raw_whitespace);
            out.put("</Stack>");
        }
        out.put("</Exception>");
        return;
    }
    // A TAP log has the entry as comments.
    const_string const lead = s_form.tap ? "# " : "";
    out.put(lead);
    out.put("unknown location(0): fatal error in \"");
    out.put(name);
    out.put("\": ");
    out.put(text);
    out.put('\n');
    write_indented(out, stack, lead);
}

// The running case failed and the stream ends here: a reader takes the
// missing test lines as the run's failure.
void end_tap_stream(byte_sink& out, const_string text)
{
    const_string const running = kept_tap_case_line();
    if (!running.is_empty()) {
        out.put(running);
        out.put('\n');
    }
    out.put("Bail out! ");
    for (char const c : text)
        out.put(c == '\n' ? ' ' : c);
    out.put('\n');
}

} // namespace

void fatal_entry_log_opened(log_state const& state)
{
    log_sink const& own = state.sinks().front();
    std::type_info const& form = typeid(*own.formatter);
    bool const xml = form == typeid(output::xml_log_formatter);
    bool const tap = form == typeid(output::tap_log_formatter);
    bool const known = xml || tap || form == typeid(output::compiler_log_formatter);
    s_form.fd = known ? descriptor_of(own.stream) : -1;
    s_form.xml = xml;
    s_form.tap = tap;
    s_form.takes_fatal_errors = own.takes(ll_fatal_error);
    s_open_units.clear();
    s_open_units.reserve(64);
    s_exception_logged.store(false);

    // A stack block on standard error would break an XML document there.
    bool const xml_on_stderr =
        (xml && descriptor_of(own.stream) == STDERR_FILENO) || runtime_config::report_format() == of_xml;
    quort::detail::set_crash_stack_into_log(xml_on_stderr);
}

void fatal_entry_unit_opened(test_unit const& tu, bool written)
{
    if (written)
        s_open_units.push_back(tu.type == case_unit ? 'c' : 's');
    // A new case clears the flag even when the log did not write its opening; entering a suite
    // leaves it alone.
    if (tu.type == case_unit)
        s_exception_logged.store(false);
}

void fatal_entry_unit_closed(bool written)
{
    // The flag must match the one given when the unit was opened, or the closing tags no longer
    // fit the open elements.
    if (written && !s_open_units.empty())
        s_open_units.pop_back();
}

void fatal_entry_exception_logged() { s_exception_logged.store(true); }

void write_fatal_entry_after_signal(const_string text)
{
    if (s_form.fd < 0)
        return;
    fd_sink out(s_form.fd);
    if (s_form.takes_fatal_errors && !s_exception_logged.load())
        write_entry(out, text,
                    quort::detail::crash_stack_into_log() ? quort::detail::kept_crash_stack() : const_string());
    if (s_form.xml) {
        for (std::size_t i = s_open_units.size(); i-- != 0;)
            out.put(s_open_units[i] == 'c' ? "</TestCase>" : "</TestSuite>");
        out.put("</TestLog>");
    }
    if (s_form.tap)
        end_tap_stream(out, text);
    out.flush();
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
