/*
 * Compares C strings by content, giving null pointers a defined place, and tells from a symbol's
 * name and value text whether it is defined.
 */
#include <quort/test/detail/comparisons.hpp>

#include <cstring>
#include <cwchar>

namespace quort {
namespace test_tools {
namespace tt_detail {

using unit_test::const_string;

predicate_result equal_impl(char const* left, char const* right)
{
    // Null equals only null, and never reaches strcmp.
    return left && right ? std::strcmp(left, right) == 0 : left == right;
}

predicate_result equal_impl(wchar_t const* left, wchar_t const* right)
{
    return left && right ? std::wcscmp(left, right) == 0 : left == right;
}

int compare_impl(char const* left, char const* right)
{
    if (left && right)
        return std::strcmp(left, right);
    // Null sorts before every string, even an empty one; two nulls are equal.
    return left ? 1 : right ? -1 : 0;
}

int compare_impl(wchar_t const* left, wchar_t const* right)
{
    if (left && right)
        return std::wcscmp(left, right);
    return left ? 1 : right ? -1 : 0;
}

bool is_defined_impl(const_string symbol_name, const_string symbol_value)
{
    symbol_value.drop_front(2);
    return symbol_name != symbol_value;
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort
