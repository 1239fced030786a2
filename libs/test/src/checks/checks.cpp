/*
 * Turns the outcomes of test checks into calls of check_impl, which the report functions here
 * reach directly or through report_pred. Predicate and exception checks put their text into a
 * description stream, while relations, collections and bitwise comparisons leave that stream empty
 * and pass expressions or values as arguments. The reasons for a failure travel in the message of
 * a predicate_result, where next_mismatch strings several of them together. Exceptions arrive as
 * exception_ptr and are rethrown here only to read their type and text.
 */
#include <quort/test/detail/checks.hpp>

#include <quort/test/detail/check_engine.hpp>

#include "foundation/demangle.hpp"

#include <cxxabi.h>

#include <exception>
#include <ostream>
#include <string>
#include <typeinfo>

namespace quort {
namespace test_tools {
namespace tt_detail {

using unit_test::const_string;

void report_pred(predicate_result const& pr, char const* expr, const_string file, std::uint32_t line, tool_level tl)
{
    wrap_stringstream descr;
    descr << expr;
    check_impl(pr, descr, file, line, tl, ct_pred, 0);
}

namespace {

// The description of a check whose entry is made of its arguments alone;
// nothing is ever written into it, so one per thread serves every check
// without the cost of building a stream for each.
wrap_stringstream& no_description()
{
    thread_local wrap_stringstream none;
    return none;
}

} // namespace

void report_relation(bool passed, operand_view left, operand_view right, char const* left_expr, char const* right_expr,
                     char const* checked, char const* held, const_string file, std::uint32_t line, tool_level tl)
{
    // These strings stay in locals because check_impl is given pointers into them, which must
    // remain valid until it returns.
    std::string const left_value = left.text(left.value);
    std::string const right_value = right.text(right.value);
    std::string left_quoted;
    std::string right_quoted;
    std::string left_chars;
    std::string right_chars;
    // The quoted forms are made only for a failed check whose operands both offer their characters
    // and both deliver them; otherwise the two strings go on empty.
    if (!passed && left.chars && right.chars && left.chars(left.value, left_chars) &&
        right.chars(right.value, right_chars))
        quote_hidden_texts(left_chars, right_chars, left_quoted, right_quoted);
    check_impl(passed, no_description(), file, line, tl, ct_relation, 0, left_expr, left_value.c_str(), right_expr,
               right_value.c_str(), checked, held, left_quoted.c_str(), right_quoted.c_str());
}

void report_pred(bool passed, char const* expr, const_string file, std::uint32_t line, tool_level tl)
{
    report_pred(predicate_result(passed), expr, file, line, tl);
}

// The result's own value tells whether a mismatch was noted before: the first call turns it false,
// later ones write ". " between the sentences. A fresh pr must therefore come in true, or its
// message would begin with the separator.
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
    if (left_size != right_size)
        next_mismatch(pr) << "Collections size mismatch: " << left_size << " != " << right_size;
    wrap_stringstream descr;
    check_impl(pr, descr, file, line, tl, ct_equal_range, 0, left_begin, left_end, right_begin, right_end);
}

void report_bitwise_equal(std::uintmax_t left, std::size_t left_bits, std::uintmax_t right, std::size_t right_bits,
                          char const* left_expr, char const* right_expr, const_string file, std::uint32_t line,
                          tool_level tl)
{
    predicate_result pr(true);
    // Only the bits both operands have are compared. The count must not exceed the width of
    // std::uintmax_t, since the shift below would then be undefined.
    std::size_t const common_bits = left_bits < right_bits ? left_bits : right_bits;
    std::uintmax_t const diff = left ^ right;
    bool first = true;
    for (std::size_t bit = 0; bit < common_bits; ++bit) {
        if (!((diff >> bit) & 1u))
            continue;
        // For 5 (101) and 3 (011) diff is 110, and the message reads "Mismatch at bit positions 1,
        // 2". Only the first position goes through next_mismatch; the others continue its
        // sentence.
        if (first)
            next_mismatch(pr) << "Mismatch at bit positions " << bit;
        else
            pr.message() << ", " << bit;
        first = false;
    }
    // Different widths fail the check even when all common bits agree.
    if (left_bits != right_bits)
        next_mismatch(pr) << "Operands bit sizes mismatch: " << left_bits << " != " << right_bits;
    wrap_stringstream descr;
    check_impl(pr, descr, file, line, tl, ct_bitwise_equal, 0, left_expr, right_expr);
}

namespace {

void erase_all(std::string& text, std::string const& part)
{
    // The search resumes at the same place, because the text after the erased part has moved
    // there. An empty part would be found there forever, so it must not be passed.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

void replace_all(std::string& text, std::string const& from, std::string const& to)
{
    // Resuming behind the inserted text keeps a replacement that contains the searched text from
    // being replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A type's name as its users write it: demangled, without the standard
// library's inline namespaces and ABI tags, its strings by their own names.
std::string type_text(std::type_info const& type)
{
    std::string name = unit_test::ut_detail::demangled_name(type);
    erase_all(name, "__cxx11::");
    erase_all(name, "__1::");
    // Cuts a tag such as "[abi:cxx11]" out of the name; without a closing bracket the rest of the
    // name goes.
    for (std::size_t tag = name.find("[abi:"); tag != std::string::npos; tag = name.find("[abi:", tag)) {
        std::size_t const end = name.find(']', tag);
        name.erase(tag, end == std::string::npos ? std::string::npos : end + 1 - tag);
    }
    static char const* const strings[][2] = {
        {"std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"},
        {"std::basic_string<wchar_t, std::char_traits<wchar_t>, std::allocator<wchar_t> >", "std::wstring"},
        {"std::basic_string_view<char, std::char_traits<char> >", "std::string_view"},
        {"std::basic_string_view<wchar_t, std::char_traits<wchar_t> >", "std::wstring_view"},
    };
    // The order matters: the patterns match only once the inline namespaces are gone, and they
    // contain "> >", so they must be applied before the blanks between closing brackets are
    // removed.
    for (auto const& s : strings)
        replace_all(name, s[0], s[1]);
    // "a<b<c> >" as C++11 writes it.
    replace_all(name, " >", ">");
    return name;
}

} // namespace

// The pointer must not be null, as std::rethrow_exception requires an exception to throw.
std::string thrown_text(std::exception_ptr const& thrown)
{
    try {
        std::rethrow_exception(thrown);
    } catch (std::exception const& ex) {
        // typeid on the reference gives the dynamic type, so a std::runtime_error holding "x"
        // reads "std::runtime_error: x" although it is caught as its base.
        return type_text(typeid(ex)) + ": " + ex.what();
    } catch (char const* text) {
        return std::string("char const*: ") + (text ? text : "null string");
    } catch (...) {
        // The ABI call describes the exception being handled, so it has to be made inside this
        // handler. It gives null for a foreign exception, one not thrown by C++ code.
        std::type_info const* const type = abi::__cxa_current_exception_type();
        return type ? type_text(*type) : "an exception of unknown type";
    }
}

// Whether the check passes depends on thrown alone; other, when set, only adds to the message what
// was thrown.
void report_throw(bool thrown, std::exception_ptr const& other, char const* descr, const_string file,
                  std::uint32_t line, tool_level tl)
{
    predicate_result pr(thrown);
    if (other)
        pr.message() << "it threw " << thrown_text(other);
    report_pred(pr, descr, file, line, tl);
}

void report_throw_with(bool thrown, std::string_view what, std::string_view expected, std::exception_ptr const& other,
                       char const* descr, const_string file, std::uint32_t line, tool_level tl)
{
    predicate_result pr(thrown && what == expected);
    // The message names another exception first, then a wrong text. With neither, nothing was
    // thrown, and the description stands alone.
    if (other)
        pr.message() << "it threw " << thrown_text(other);
    else if (thrown && what != expected)
        pr.message() << "its message was " << quoted_text(what);
    wrap_stringstream text;
    text << descr << " with " << quoted_text(expected);
    check_impl(pr, text, file, line, tl, ct_pred, 0);
}

void report_no_throw(std::exception_ptr const& escaped, char const* descr, const_string file, std::uint32_t line,
                     tool_level tl)
{
    // A null pointer means that nothing escaped, and the check passes. Otherwise the exception is
    // rethrown just to get at its what(); one not derived from std::exception is reported without
    // its type.
    predicate_result pr(!escaped);
    if (escaped) {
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
