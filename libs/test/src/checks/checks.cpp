/*
 * Turns the outcome of several kinds of check into a predicate_result and hands it to check_impl
 * with the place, the tool level and a check type. The collection and bitwise checks word their
 * failures through next_mismatch, so one message can hold several sentences. The bool and no-throw
 * checks go through the predicate_result form of report_pred.
 */
#include <quort/test/detail/checks.hpp>

#include <quort/test/detail/check_engine.hpp>

#include <exception>
#include <ostream>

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

void report_pred(bool passed, char const* expr, const_string file, std::uint32_t line, tool_level tl)
{
    report_pred(predicate_result(passed), expr, file, line, tl);
}

// The first mismatch turns a passing result false and opens the message; a later one finds it
// false already, so ". " parts it from the text before.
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
    // Unequal sizes fail the check even if pr came in true.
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
    std::size_t const common_bits = left_bits < right_bits ? left_bits : right_bits;
    std::uintmax_t const diff = left ^ right;
    bool first = true;
    // Only bits both operands have are compared; differing widths are reported separately below.
    // For binary 1010 and 0110, diff is 1100 and the message lists positions 2, 3.
    for (std::size_t bit = 0; bit < common_bits; ++bit) {
        if (!((diff >> bit) & 1u))
            continue;
        if (first)
            next_mismatch(pr) << "Mismatch at bit positions " << bit;
        else
            pr.message() << ", " << bit;
        first = false;
    }
    if (left_bits != right_bits)
        next_mismatch(pr) << "Operands bit sizes mismatch: " << left_bits << " != " << right_bits;
    wrap_stringstream descr;
    check_impl(pr, descr, file, line, tl, ct_bitwise_equal, 0, left_expr, right_expr);
}

void report_no_throw(std::exception_ptr const& escaped, char const* descr, const_string file, std::uint32_t line,
                     tool_level tl)
{
    predicate_result pr(!escaped);
    if (escaped) {
        // An exception_ptr gives no direct access to its exception, so it is rethrown to read
        // what(). A null one must not be rethrown, hence the test above.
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
