#ifndef QUORT_TEST_DETAIL_VALUE_PRINTING_HPP
#define QUORT_TEST_DETAIL_VALUE_PRINTING_HPP

#include <cstddef>
#include <ios>
#include <ostream>
#include <string>
#include <string_view>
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

// Printed as char is.
template <>
struct print_log_value<signed char> {
    void operator()(std::ostream& ostr, signed char t) const;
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

// Pointers to bytes are compared as pointers, so they print as addresses.
template <>
struct print_log_value<signed char const*> {
    void operator()(std::ostream& ostr, signed char const* t) const;
};

template <>
struct print_log_value<unsigned char const*> {
    void operator()(std::ostream& ostr, unsigned char const* t) const;
};

// The whole text, with each control character other than tab, newline and
// carriage return written as \xhh (two lower-case hexadecimal digits), so a
// NUL neither cuts the text nor goes unseen. Wide text is written as UTF-8,
// as wide C strings are.
void print_text(std::ostream& ostr, std::string_view text);
void print_text(std::ostream& ostr, std::wstring_view text);

template <typename CharT, typename Traits>
struct print_string_value {
    void operator()(std::ostream& ostr, std::basic_string_view<CharT, Traits> t) const
    {
        print_text(ostr, std::basic_string_view<CharT>(t.data(), t.size()));
    }
};

template <typename Traits, typename Alloc>
struct print_log_value<std::basic_string<char, Traits, Alloc>> : print_string_value<char, Traits> {};
template <typename Traits, typename Alloc>
struct print_log_value<std::basic_string<wchar_t, Traits, Alloc>> : print_string_value<wchar_t, Traits> {};
template <typename Traits>
struct print_log_value<std::basic_string_view<char, Traits>> : print_string_value<char, Traits> {};
template <typename Traits>
struct print_log_value<std::basic_string_view<wchar_t, Traits>> : print_string_value<wchar_t, Traits> {};

// The shortest text that reads back as the same value.
void print_shortest(std::ostream& ostr, float v);
void print_shortest(std::ostream& ostr, double v);
void print_shortest(std::ostream& ostr, long double v);

template <typename T, typename = void>
struct is_streamable : std::false_type {};

template <typename T>
struct is_streamable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<T const&>())>>
    : std::true_type {};

// Anything begin() and end() walk over, as members or found with the type.
namespace range_access {
using std::begin;
using std::end;

template <typename T>
auto begin_of(T const& t) -> decltype(begin(t))
{
    return begin(t);
}

template <typename T>
auto end_of(T const& t) -> decltype(end(t))
{
    return end(t);
}

template <typename T>
using iterator_of = decltype(begin_of(std::declval<T const&>()));

template <typename T, typename = void>
struct is_range : std::false_type {};

template <typename T>
struct is_range<T, std::void_t<decltype(begin_of(std::declval<T const&>()) != end_of(std::declval<T const&>())),
                               decltype(++std::declval<iterator_of<T>&>()), decltype(*std::declval<iterator_of<T>&>())>>
    : std::true_type {};
} // namespace range_access

// A pair, a tuple, or a type of the user's made like them: a tuple_size and
// elements that get<I> reads. <utility> declares the get of pairs; that of
// tuples is found with the type.
namespace tuple_access {
using std::get;

template <std::size_t I, typename T>
auto element(T const& t) -> decltype(get<I>(t))
{
    return get<I>(t);
}

template <typename T, typename Indices, typename = void>
struct has_elements : std::false_type {};

template <typename T, std::size_t... I>
struct has_elements<T, std::index_sequence<I...>, std::void_t<decltype(element<I>(std::declval<T const&>()))...>>
    : std::true_type {};

template <typename T, typename = void>
struct is_tuple_like : std::false_type {};

template <typename T>
struct is_tuple_like<T, std::void_t<decltype(std::tuple_size<T>::value)>>
    : has_elements<T, std::make_index_sequence<std::tuple_size<T>::value>> {};
} // namespace tuple_access

// An optional value: has_value() tells whether *t holds one.
template <typename T, typename = void>
struct is_optional_like : std::false_type {};

template <typename T>
struct is_optional_like<T, std::void_t<typename T::value_type, decltype(bool(std::declval<T const&>().has_value())),
                                       decltype(*std::declval<T const&>())>> : std::true_type {};

template <typename T>
void print_value(std::ostream& ostr, T const& t);

// An element of a range, a pair or a tuple, printed by the same rules and
// without leaving its format to the next one.
template <typename T>
void print_element(std::ostream& ostr, T const& t)
{
    std::ios_base::fmtflags const flags = ostr.flags();
    print_value(ostr, t);
    ostr.flags(flags);
}

// Ranges show as many elements as fit in a line or two.
constexpr std::size_t printed_range_elements = 32;

template <typename T>
void print_range(std::ostream& ostr, T const& t)
{
    ostr << '{';
    std::size_t count = 0;
    auto const end = range_access::end_of(t);
    for (auto it = range_access::begin_of(t); it != end; ++it, ++count) {
        if (count != 0)
            ostr << ", ";
        if (count == printed_range_elements) {
            ostr << "...";
            break;
        }
        print_element(ostr, *it);
    }
    ostr << '}';
}

template <typename T, std::size_t... I>
void print_tuple(std::ostream& ostr, [[maybe_unused]] T const& t, std::index_sequence<I...>)
{
    ostr << '(';
    ((ostr << (I == 0 ? "" : ", "), print_element(ostr, tuple_access::element<I>(t))), ...);
    ostr << ')';
}

// Streamable types print with their stream operator, strings and numbers as
// above; what the stream cannot print is taken apart where the standard
// types show how.
template <typename T>
void print_log_value<T>::operator()(std::ostream& ostr, T const& t) const
{
    if constexpr (std::is_floating_point<T>::value)
        print_shortest(ostr, t);
    else if constexpr (std::is_null_pointer<T>::value)
        ostr << "nullptr";
    else if constexpr (is_streamable<T>::value)
        ostr << t;
    else if constexpr (std::is_enum<T>::value)
        ostr << +static_cast<std::underlying_type_t<T>>(t);
    else if constexpr (range_access::is_range<T>::value)
        print_range(ostr, t);
    else if constexpr (tuple_access::is_tuple_like<T>::value)
        print_tuple(ostr, t, std::make_index_sequence<std::tuple_size<T>::value>());
    else if constexpr (is_optional_like<T>::value) {
        if (t.has_value())
            print_element(ostr, *t);
        else
            ostr << "nullopt";
    } else
        ostr << "<unprintable>";
}

// Values are printed as their decayed type, with modifiable C strings and
// byte pointers printed as constant ones.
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
template <>
struct printed_type<signed char*> {
    using type = signed char const*;
};
template <>
struct printed_type<unsigned char*> {
    using type = unsigned char const*;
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

// Wide text as UTF-8, whatever the locale; a value that is no Unicode
// scalar shows as '?'.
std::string utf8_text(std::wstring_view wide);

// The text between double quotes, with C's escapes for the quote, the
// backslash and control characters.
std::string quoted_text(std::string_view text);

// Sets both quoted forms when the plain form of either text hides part of
// it: it is empty, begins or ends with white space, or holds a control
// character.
void quote_hidden_texts(std::string_view left, std::string_view right, std::string& left_quoted,
                        std::string& right_quoted);

template <typename T, typename CharT>
struct is_text_of : std::false_type {};
template <typename CharT, typename Traits, typename Alloc>
struct is_text_of<std::basic_string<CharT, Traits, Alloc>, CharT> : std::true_type {};
template <typename CharT, typename Traits>
struct is_text_of<std::basic_string_view<CharT, Traits>, CharT> : std::true_type {};

// The characters of a string value, wide ones as UTF-8, and true; false for
// a value that is no string, or a null C string.
template <typename T>
bool text_of(T const& t, std::string& text)
{
    using printed = typename printed_type<std::decay_t<T>>::type;
    if constexpr (std::is_same<printed, char const*>::value || std::is_same<printed, wchar_t const*>::value) {
        printed const p = t;
        if (!p)
            return false;
        if constexpr (std::is_same<printed, char const*>::value)
            text = p;
        else
            text = utf8_text(p);
        return true;
    } else if constexpr (is_text_of<printed, char>::value) {
        text.assign(t.data(), t.size());
        return true;
    } else if constexpr (is_text_of<printed, wchar_t>::value) {
        text = utf8_text(std::wstring_view(t.data(), t.size()));
        return true;
    } else {
        return false;
    }
}

// The stream a value is printed into: one per thread, reused, with its
// flags, fill, width and precision reset and its text emptied for each
// value, so that a printer leaving the stream in hexadecimal cannot change
// how the next value reads. A printer that prints a value of its own while
// it runs gets a stream of the next depth.
class value_text_builder {
public:
    value_text_builder();
    value_text_builder(value_text_builder const&) = delete;
    value_text_builder& operator=(value_text_builder const&) = delete;
    ~value_text_builder();

    std::ostream& stream() const { return m_stream; }
    std::string text() const;

private:
    std::ostream& m_stream;
};

template <typename T>
std::string value_text(T const& t)
{
    value_text_builder const builder;
    print_value(builder.stream(), t);
    return builder.text();
}

} // namespace tt_detail
} // namespace test_tools
} // namespace quort

#endif
