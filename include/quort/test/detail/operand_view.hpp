#ifndef QUORT_TEST_DETAIL_OPERAND_VIEW_HPP
#define QUORT_TEST_DETAIL_OPERAND_VIEW_HPP

#include <quort/test/detail/value_printing.hpp>

#include <string>
#include <string_view>
#include <type_traits>

namespace quort {
namespace test_tools {
namespace tt_detail {

// An operand of a failed comparison as its out-of-line report reads it: its
// text, and, for a string, its characters (chars is null for other types).
struct operand_view {
    void const* value;
    std::string (*text)(void const* value);
    bool (*chars)(void const* value, std::string& text);
};

template <typename T>
std::string text_at(void const* value)
{
    return value_text(*static_cast<T const*>(value));
}

template <typename T>
bool chars_at(void const* value, std::string& text)
{
    return text_of(*static_cast<T const*>(value), text);
}

template <typename T>
struct is_text
    : std::integral_constant<bool, std::is_same<T, char const*>::value || std::is_same<T, wchar_t const*>::value ||
                                       is_text_of<T, char>::value || is_text_of<T, wchar_t>::value> {};

// A volatile operand is read once, into a plain value that lives as long as
// the full expression that reads it.
template <typename T>
T const& read_once(T const& t)
{
    return t;
}
template <typename T>
T read_once(T const volatile& t)
{
    return t;
}

template <typename T>
operand_view view_of(T const& t)
{
    using printed = typename printed_type<std::decay_t<T>>::type;
    return operand_view{&t, &text_at<T>, is_text<printed>::value ? &chars_at<T> : nullptr};
}

// The types whose texts are made in the library, for the declarations here
// and the definitions in the library.
#define QUORT_VALUE_TEXT_LIBRARY_TYPES_(X)                                                                             \
    X(bool)                                                                                                            \
    X(char)                                                                                                            \
    X(signed char)                                                                                                     \
    X(unsigned char)                                                                                                   \
    X(short)                                                                                                           \
    X(unsigned short)                                                                                                  \
    X(int)                                                                                                             \
    X(unsigned)                                                                                                        \
    X(long)                                                                                                            \
    X(unsigned long)                                                                                                   \
    X(long long)                                                                                                       \
    X(unsigned long long)                                                                                              \
    X(float)                                                                                                           \
    X(double)                                                                                                          \
    X(long double)                                                                                                     \
    X(char const*)                                                                                                     \
    X(char*)                                                                                                           \
    X(std::string)                                                                                                     \
    X(std::string_view)

// The texts of the types most checks compare are made in the library.
#define QUORT_VALUE_TEXT_IN_LIBRARY_(T)                                                                                \
    extern template std::string text_at<T>(void const*);                                                               \
    extern template bool chars_at<T>(void const*, std::string&);
QUORT_VALUE_TEXT_LIBRARY_TYPES_(QUORT_VALUE_TEXT_IN_LIBRARY_)
#undef QUORT_VALUE_TEXT_IN_LIBRARY_

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
