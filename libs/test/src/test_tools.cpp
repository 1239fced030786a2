/*
 * Reports the outcomes of checks and supplies the value printing and the comparisons for them. The
 * report functions gather an outcome and its details in a predicate_result and pass it to
 * check_impl with the texts of the expressions. check_impl counts the assertion, has write_values
 * fill a log entry when the log wants one, and throws when a required check failed. The printers,
 * the string comparisons and the splitting of argument lists stand apart from that path and keep
 * no state between calls.
 */
#include <quort/test/test_tools.hpp>

#include <quort/test/execution_monitor.hpp>
#include <quort/test/framework.hpp>
#include <quort/test/unit_test_log.hpp>
#include <quort/test/unit_test_parameters.hpp>

#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <stdexcept>

namespace quort {
namespace test_tools {

//____________________________________________________________________________
// predicate_result

wrap_stringstream& predicate_result::message()
{
    // Made on first use, so a result without a message needs no stream.
    if (!m_message)
        m_message = std::make_shared<wrap_stringstream>();
    return *m_message;
}

// Call this only when there is a message, as write_values does by asking has_message first: the
// pointer is null until message() has been called.
std::string const& predicate_result::message_text() const { return m_message->str(); }

namespace tt_detail {

using unit_test::const_string;

namespace {

// How a check reads once its outcome is known.
struct outcome_form {
    unit_test::log_level level;
    char const* prefix;
    char const* suffix;
};

outcome_form const passed_form = {unit_test::ll_success, "check ", " passed"};
outcome_form const warning_form = {unit_test::ll_warning, "condition ", " is not satisfied"};
outcome_form const error_form = {unit_test::ll_error, "check ", " failed"};
outcome_form const fatal_form = {unit_test::ll_fatal_error, "critical test ", " failed"};

// The number of trailing texts a check type reads.
std::size_t text_count(check_type ct, std::uint32_t num_args)
{
    // These counts must agree with what callers pass after num_args, since check_impl reads that
    // many char const* and cannot tell how many there are. ct_pred_args takes two for each
    // argument, its expression and its value.
    switch (ct) {
    case ct_equal:
    case ct_small:
    case ct_equal_range: return 4;
    case ct_close: return 6;
    case ct_bitwise_equal: return 2;
    case ct_pred_args: return 2 * static_cast<std::size_t>(num_args);
    default: return 0;
    }
}

// Every kind but the checkpoint writes an entry; unknown kinds write none.
bool writes_entry(check_type ct)
{
    switch (ct) {
    case ct_pred:
    case ct_pred_msg:
    case ct_equal:
    case ct_close:
    case ct_small:
    case ct_bitwise_equal:
    case ct_message:
    case ct_pred_args:
    case ct_equal_range: return true;
    case ct_checkpoint: break;
    }
    return false;
}

// Writes "( t0, t2, ... )", every other text from the first one given.
void write_list(std::vector<const_string> const& texts, std::size_t first)
{
    // The texts come in pairs, so the start picks the half: from x, 1, y, 2 a start of 0 writes "(
    // x, y )" and a start of 1 writes "( 1, 2 )".
    unit_test::unit_test_log << "( ";
    for (std::size_t i = first; i < texts.size(); i += 2) {
        if (i != first)
            unit_test::unit_test_log << ", ";
        unit_test::unit_test_log << texts[i];
    }
    unit_test::unit_test_log << " )";
}

void write_values(predicate_result const& pr, const_string descr, outcome_form const& form, bool passed,
                  check_type ct, std::vector<const_string> const& a)
{
    unit_test::unit_test_log_t& log = unit_test::unit_test_log;
    char const* const exceed = passed ? " doesn't exceed " : " exceeds ";
    switch (ct) {
    case ct_pred: log << form.prefix << descr << form.suffix; break;
    case ct_pred_msg:
        // A passed check quotes the caller's message inside the usual form; a failed one shows the
        // message alone.
        if (passed)
            log << form.prefix << "'" << descr << "'" << form.suffix;
        else
            log << descr;
        break;
    case ct_equal:
        // Expressions and values take turns in the texts, so a[0] and a[2] name the operands while
        // a[1] and a[3] show what they held. The values are added only on failure.
        log << form.prefix << a[0] << " == " << a[2] << form.suffix;
        if (!passed)
            log << " [" << a[1] << " != " << a[3] << "]";
        break;
    case ct_close:
        // a[5] is the value of the tolerance; a[4] is not shown.
        log << "difference between " << a[0] << "{" << a[1] << "}"
            << " and " << a[2] << "{" << a[3] << "}" << exceed << a[5] << "%";
        break;
    case ct_small: log << "absolute value of " << a[0] << "{" << a[1] << "}" << exceed << a[3]; break;
    case ct_bitwise_equal: log << form.prefix << a[0] << " =.= " << a[1] << form.suffix; break;
    // Returns instead of breaking, so that no text from pr is appended to a plain message.
    case ct_message: log << descr; return;
    case ct_pred_args:
        log << form.prefix << descr;
        write_list(a, 0);
        log << form.suffix;
        if (!passed) {
            log << " for ";
            write_list(a, 1);
        }
        break;
    case ct_equal_range:
        log << form.prefix << "{ " << a[0] << ", " << a[1] << " } == { " << a[2] << ", " << a[3] << " }"
            << form.suffix;
        break;
    case ct_checkpoint: return;
    }
    if (pr.has_message())
        log << ". " << const_string(pr.message_text());
}

} // namespace

// The arguments after num_args must all be char const*, as many as text_count gives for ct. They
// are read only when an entry is really written.
void check_impl(predicate_result const& pr, wrap_stringstream& check_descr, const_string file_name,
                std::uint32_t line_num, tool_level tl, check_type ct, std::uint32_t num_args, ...)
{
    using namespace unit_test;

    // Counting comes first, so observers see the outcome before any output.
    outcome_form const* form = &passed_form;
    // From here on tl_pass means a passed check, whatever level was asked for, so the throw at the
    // end is left to a failed tl_require. A caller that passes tl_pass itself gets a pass even
    // when pr is false.
    if (pr.value() || tl == tl_pass) {
        tl = tl_pass;
        framework::assertion_result(true);
    } else if (tl == tl_warn) {
        // A failed warning is not counted: assertion_result is called neither with true nor with
        // false.
        form = &warning_form;
    } else {
        framework::assertion_result(false);
        form = tl == tl_require ? &fatal_form : &error_form;
    }

    if (ct == ct_checkpoint) {
        unit_test_log << log::file(file_name) << log::line(line_num) << log::checkpoint(check_descr.str());
    } else if (writes_entry(ct)) {
        // A message has a level of its own, whatever the outcome of the check.
        log_level const level = ct == ct_message ? ll_message : form->level;
        unit_test_log << log::begin() << log::file(file_name) << log::line(line_num) << level;
        // An entry below the threshold would drop every value, so none is made.
        if (unit_test_log.would_log(level)) {
            std::vector<const_string> texts;
            std::size_t const count = text_count(ct, num_args);
            va_list args;
            va_start(args, num_args);
            for (std::size_t i = 0; i < count; ++i)
                texts.emplace_back(va_arg(args, char const*));
            va_end(args);
            write_values(pr, check_descr.str(), *form, tl == tl_pass, ct, texts);
            unit_test_log << log::end();
        }
    }

    if (tl == tl_require) {
        // The framework hears of the abort before the exception starts to unwind the test case.
        framework::test_unit_aborted();
        throw execution_aborted();
    }
}

// The short way for a check that has passed. True means that the check is counted and its place
// handed to the log, with nothing left to report. False means that the log wants a full entry and
// nothing was counted, so the caller must still go through check_impl.
bool pass_quietly(const_string file_name, std::uint32_t line_num)
{
    using namespace unit_test;
    if (unit_test_log.would_log(ll_success))
        return false;
    framework::assertion_result(true);
    unit_test_log.begin_entry(file_name, line_num, ll_success);
    return true;
}

//____________________________________________________________________________
// Value printing

void print_log_value<char>::operator()(std::ostream& ostr, char t) const
{
    // Going through signed char gives the same output where plain char is unsigned. The byte 0xE9
    // becomes -23 and, with an int of 32 bits, is written as 0xffffffe9.
    int const v = static_cast<signed char>(t);
    // isprint is undefined for negative values other than EOF.
    if (v >= 0 && std::isprint(v))
        ostr << '\'' << t << '\'';
    else
        ostr << std::hex << std::showbase << v;
}

void print_log_value<unsigned char>::operator()(std::ostream& ostr, unsigned char t) const
{
    // Without the cast the stream would write a character instead of a number.
    ostr << std::hex << std::showbase << static_cast<int>(t);
}

void print_log_value<char const*>::operator()(std::ostream& ostr, char const* t) const
{
    if (t)
        ostr << t;
    else
        ostr << "null string";
}

// Wide characters are written as UTF-8, whatever the locale; a value that is
// no Unicode scalar shows as '?'.
void print_log_value<wchar_t const*>::operator()(std::ostream& ostr, wchar_t const* t) const
{
    if (!t) {
        ostr << "null string";
        return;
    }
    std::string text;
    for (; *t; ++t) {
        // A negative wchar_t becomes a very large number here, fails all the range tests and ends
        // up as '?'.
        auto const c = static_cast<std::uint32_t>(*t);
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes, the first with the upper five bits and the second with the lower six:
            // 0xE9 gives 0xC3 0xA9.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
            // Three bytes: 0x20AC gives 0xE2 0x82 0xAC. The surrogates, 0xD800 to 0xDFFF, fail
            // this range and the next, so they show as '?'.
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0x10000 && c < 0x110000) {
            // Four bytes, for values up to 0x10FFFF: 0x1F600 gives 0xF0 0x9F 0x98 0x80.
            text += static_cast<char>(0xF0 | (c >> 18));
            text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += '?';
        }
    }
    // Written in one piece, so that a width set on the stream applies to the whole string and not
    // to its first character.
    ostr << text;
}

namespace {

template <typename FPT>
void print_shortest_impl(std::ostream& ostr, FPT v)
{
    // Room for the longest shortest form of long double.
    char buf[64];
    // Without a format or precision, to_chars gives the shortest text that reads back as the same
    // value of this type, so 0.1 prints as "0.1" both as float and as double. It writes no
    // terminating NUL, which is why the string is built up to res.ptr.
    std::to_chars_result const res = std::to_chars(buf, buf + sizeof buf, v);
    ostr << std::string(buf, res.ptr);
}

} // namespace

void print_shortest(std::ostream& ostr, float v) { print_shortest_impl(ostr, v); }
void print_shortest(std::ostream& ostr, double v) { print_shortest_impl(ostr, v); }
void print_shortest(std::ostream& ostr, long double v) { print_shortest_impl(ostr, v); }

//____________________________________________________________________________
// Comparison helpers

predicate_result equal_impl(char const* left, char const* right)
{
    // strcmp must not be given a null pointer. When either side is null, the pointers themselves
    // are compared, so two nulls are equal and a null differs from an empty string.
    return left && right ? std::strcmp(left, right) == 0 : left == right;
}

predicate_result equal_impl(wchar_t const* left, wchar_t const* right)
{
    // Nulls are treated as in the narrow version, since wcscmp cannot take them either.
    return left && right ? std::wcscmp(left, right) == 0 : left == right;
}

bool is_defined_impl(const_string symbol_name, const_string symbol_value)
{
    // The first two characters of the value are dropped before the comparison. A name that is no
    // macro stays as it is when the preprocessor expands it, so a rest equal to the name means
    // "not defined"; a macro defined as its own name reads the same way.
    symbol_value.drop_front(2);
    return symbol_name != symbol_value;
}

//____________________________________________________________________________
// Reporting for the check macros

void report_pred(predicate_result const& pr, char const* expr, const_string file, std::uint32_t line, tool_level tl)
{
    wrap_stringstream descr;
    descr << expr;
    check_impl(pr, descr, file, line, tl, ct_pred, 0);
}

void report_pred(bool passed, char const* expr, const_string file, std::uint32_t line, tool_level tl)
{
    report_pred(predicate_result(passed), expr, file, line, tl);
}

namespace {

std::string trimmed(std::string const& text)
{
    // Only blanks are trimmed. The early return covers a text that is empty or all blanks, for
    // which find_first_not_of has no position to give.
    std::size_t const first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits at the commas outside brackets and literals; '<' and '>' count as
// brackets only when asked, as they also stand for comparisons.
std::vector<std::string> split_arguments(std::string const& list, bool angles)
{
    std::vector<std::string> parts;
    std::string part;
    int depth = 0;
    // Holds the quote character that opened the current literal, or 0 outside one. Commas and
    // brackets inside a literal neither split nor change the depth.
    char quote = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        char const c = list[i];
        if (quote) {
            if (c == '\\' && i + 1 < list.size())
                part += list[i++];
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[' || c == '{' || (angles && c == '<')) {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}' || (angles && c == '>')) {
            --depth;
        } else if (c == ',' && depth == 0) {
            // The comma itself belongs to no part, so the loop goes on before the character is
            // appended.
            parts.push_back(part);
            part.clear();
            continue;
        }
        part += c;
    }
    // No comma follows the last part, so it is added here; an empty list therefore gives one empty
    // part and not none.
    parts.push_back(part);
    for (std::string& p : parts)
        p = trimmed(p);
    return parts;
}

} // namespace

// Gives exactly n texts, whatever the list looks like, so that a caller can look them up by
// argument.
std::vector<std::string> argument_texts(char const* argument_list, std::size_t n)
{
    if (n == 0)
        return {};
    // The list arrives as written, in its parentheses.
    std::string list(argument_list);
    // Takes the first '(' and the last ')', so inner calls stay whole: "(f(a), b)" becomes "f(a),
    // b".
    std::size_t const open = list.find('(');
    std::size_t const close = list.rfind(')');
    if (open != std::string::npos && close != std::string::npos && open < close)
        list = list.substr(open + 1, close - open - 1);
    // The number of parts decides between the two readings. For two arguments, "f<a, b>(x), y"
    // first falls into three parts; with angles as brackets it gives "f<a, b>(x)" and "y". A list
    // such as "a < b, c" already fits the first reading.
    std::vector<std::string> parts = split_arguments(list, false);
    if (parts.size() != n)
        parts = split_arguments(list, true);
    if (parts.size() != n) {
        // Neither reading fits; the whole list stands for the first argument.
        parts.assign(n, std::string());
        parts[0] = trimmed(list);
    }
    return parts;
}

// The first mismatch turns a true result false and starts the message. Later ones find it false
// and put ". " in front, so that two of them read "A. B". The caller writes its own text to the
// stream returned.
std::ostream& next_mismatch(predicate_result& pr)
{
    if (pr.value())
        pr = false;
    else
        pr.message() << ". ";
    return pr.message().stream();
}

void report_equal_collections(predicate_result& pr, std::size_t left_size, std::size_t right_size,
                              char const* left_begin, char const* left_end, char const* right_begin,
                              char const* right_end, const_string file, std::uint32_t line, tool_level tl)
{
    // A difference in size fails the check by itself, and is added after any mismatch that pr
    // already holds.
    if (left_size != right_size)
        next_mismatch(pr) << "Collections size mismatch: " << left_size << " != " << right_size;
    // Stays empty, since write_values builds the entry for ct_equal_range from the four texts
    // alone.
    wrap_stringstream descr;
    check_impl(pr, descr, file, line, tl, ct_equal_range, 0, left_begin, left_end, right_begin, right_end);
}

void report_bitwise_equal(std::uintmax_t left, std::size_t left_bits, std::uintmax_t right, std::size_t right_bits,
                          char const* left_expr, char const* right_expr, const_string file, std::uint32_t line,
                          tool_level tl)
{
    predicate_result pr(true);
    // Only the bits that both operands have are compared; neither count may exceed the width of
    // std::uintmax_t, or the shift below would be undefined.
    std::size_t const common_bits = left_bits < right_bits ? left_bits : right_bits;
    // A set bit marks a position where the operands differ: 5 and 6 give binary 011, reported as
    // "Mismatch at bit positions 0, 1".
    std::uintmax_t const diff = left ^ right;
    bool first = true;
    for (std::size_t bit = 0; bit < common_bits; ++bit) {
        if (!((diff >> bit) & 1u))
            continue;
        // Only the first position goes through next_mismatch, which fails the result; the others
        // extend the same sentence.
        if (first)
            next_mismatch(pr) << "Mismatch at bit positions " << bit;
        else
            pr.message() << ", " << bit;
        first = false;
    }
    // Operands of different sizes fail even when all their common bits agree.
    if (left_bits != right_bits)
        next_mismatch(pr) << "Operands bit sizes mismatch: " << left_bits << " != " << right_bits;
    wrap_stringstream descr;
    check_impl(pr, descr, file, line, tl, ct_bitwise_equal, 0, left_expr, right_expr);
}

void report_no_throw(std::exception_ptr const& escaped, char const* descr, const_string file, std::uint32_t line,
                     tool_level tl)
{
    // A null pointer means that no exception escaped, and the check passes.
    predicate_result pr(!escaped);
    if (escaped) {
        // Rethrowing is the way to reach the object behind an exception_ptr. Both handlers
        // together catch everything, so nothing leaves this function from here and the failure
        // goes through report_pred.
        try {
            std::rethrow_exception(escaped);
        } catch (std::exception const& ex) {
            pr.message() << "exception escaped: " << ex.what();
        } catch (...) {
            pr.message() << "unknown exception escaped";
        }
    }
    report_pred(pr, descr, file, line, tl);
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
