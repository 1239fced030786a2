#ifndef QUORT_TEST_DETAIL_VALUE_PRINTING_HPP
#define QUORT_TEST_DETAIL_VALUE_PRINTING_HPP

#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

namespace quort {
namespace test_tools {
namespace tt_detail {

// How the checks print the values they compare. A test program may
// specialise print_log_value for a type of its own.

template <typename T>
struct print_log_value {
    void operator()(std::ostream& ostr, T const& t) const;
};

template <>
struct print_log_value<char> {
    void operator()(std::ostream& ostr, char t) const;
};

template <>
struct print_log_value<unsigned char> {
    void operator()(std::ostream& ostr, unsigned char t) const;
};

template <>
struct print_log_value<char const*> {
    void operator()(std::ostream& ostr, char const* t) const;
};

template <>
struct print_log_value<wchar_t const*> {
    void operator()(std::ostream& ostr, wchar_t const* t) const;
};

// The shortest text that reads back as the same value.
void print_shortest(std::ostream& ostr, float v);
void print_shortest(std::ostream& ostr, double v);
void print_shortest(std::ostream& ostr, long double v);

template <typename T, typename = void>
struct is_streamable : std::false_type {};

template <typename T>
struct is_streamable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<T const&>())>>
    : std::true_type {};

template <typename T>
void print_log_value<T>::operator()(std::ostream& ostr, T const& t) const
{
    if constexpr (std::is_floating_point<T>::value)
        print_shortest(ostr, t);
    else if constexpr (is_streamable<T>::value)
        ostr << t;
    else if constexpr (std::is_enum<T>::value)
        ostr << +static_cast<std::underlying_type_t<T>>(t);
    else
        ostr << "<unprintable>";
}

// Values are printed as their decayed type, with modifiable C strings
// printed as constant ones.
template <typename T>
struct printed_type {
    using type = T;
};
template <>
struct printed_type<char*> {
    using type = char const*;
};
template <>
struct printed_type<wchar_t*> {
    using type = wchar_t const*;
};

template <typename T>
void print_value(std::ostream& ostr, T const& t)
{
    using printed = typename printed_type<std::decay_t<T>>::type;
    // A volatile value is read once into a plain one.
    if constexpr (std::is_volatile<T>::value)
        print_log_value<printed>()(ostr, static_cast<printed>(t));
    else
        print_log_value<printed>()(ostr, t);
}

// Each value gets a stream of its own, so that a printer leaving the stream
// in hexadecimal cannot change how the next value reads.
template <typename T>
std::string value_text(T const& t)
{
    std::ostringstream ostr;
    print_value(ostr, t);
    return ostr.str();
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
