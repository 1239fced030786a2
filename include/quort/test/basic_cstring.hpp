#ifndef QUORT_TEST_BASIC_CSTRING_HPP
#define QUORT_TEST_BASIC_CSTRING_HPP

#include <cstddef>
#include <ostream>
#include <string>

namespace quort {
namespace unit_test {

// A non-owning view of a run of characters. The caller keeps the characters
// alive while the range is in use; no terminating NUL is needed.
template <typename CharT>
class basic_cstring {
public:
    using value_type = CharT;
    using pointer = CharT*;
    using iterator = CharT*;
    using size_type = std::size_t;
    using std_string = std::basic_string<typename std::remove_const<CharT>::type>;

    basic_cstring() : m_begin(null_str()), m_end(null_str()) {}
    basic_cstring(pointer s);
    basic_cstring(pointer first, pointer last) : m_begin(first), m_end(last) {}
    basic_cstring(std_string const& s) : m_begin(s.data()), m_end(s.data() + s.size()) {}

    iterator begin() const { return m_begin; }
    iterator end() const { return m_end; }
    size_type size() const { return static_cast<size_type>(m_end - m_begin); }
    bool is_empty() const { return m_begin == m_end; }

    value_type operator[](size_type pos) const { return m_begin[pos]; }
    value_type at(size_type pos) const { return pos < size() ? m_begin[pos] : static_cast<value_type>(0); }

    basic_cstring& drop_front(size_type n)
    {
        m_begin = n < size() ? m_begin + n : m_end;
        return *this;
    }

    static pointer null_str();

private:
    pointer m_begin;
    pointer m_end;
};

template <typename CharT>
typename basic_cstring<CharT>::pointer basic_cstring<CharT>::null_str()
{
    static CharT null = CharT();
    return &null;
}

// Out of line: measures a C string; a null pointer gives the empty range.
template <>
basic_cstring<char const>::basic_cstring(char const* s);

using const_string = basic_cstring<char const>;

template <typename CharT>
inline bool operator==(basic_cstring<CharT> x, basic_cstring<CharT> y)
{
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

template <typename CharT>
inline bool operator!=(basic_cstring<CharT> x, basic_cstring<CharT> y)
{
    return !(x == y);
}

template <typename CharT>
inline bool operator==(basic_cstring<CharT> x, typename basic_cstring<CharT>::std_string const& y)
{
    return x == basic_cstring<CharT>(y);
}
template <typename CharT>
inline bool operator==(typename basic_cstring<CharT>::std_string const& x, basic_cstring<CharT> y)
{
    return basic_cstring<CharT>(x) == y;
}
template <typename CharT>
inline bool operator!=(basic_cstring<CharT> x, typename basic_cstring<CharT>::std_string const& y)
{
    return !(x == y);
}
template <typename CharT>
inline bool operator!=(typename basic_cstring<CharT>::std_string const& x, basic_cstring<CharT> y)
{
    return !(x == y);
}

inline bool operator==(const_string x, char const* y) { return x == const_string(y); }
inline bool operator!=(const_string x, char const* y) { return !(x == const_string(y)); }

// Shorter ranges order first whatever their characters; ranges of one size
// compare character by character. Sorted tables keyed by ranges rely on this.
template <typename CharT>
inline bool operator<(basic_cstring<CharT> x, basic_cstring<CharT> y)
{
    if (x.size() != y.size())
        return x.size() < y.size();
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i])
            return x[i] < y[i];
    return false;
}

template <typename CharT>
inline std::basic_ostream<typename std::remove_const<CharT>::type>&
operator<<(std::basic_ostream<typename std::remove_const<CharT>::type>& os, basic_cstring<CharT> s)
{
    // Formatted as a string of the same characters, so width and fill apply.
    return os << typename basic_cstring<CharT>::std_string(s.begin(), s.size());
}

} // namespace unit_test
} // namespace quort

#endif
