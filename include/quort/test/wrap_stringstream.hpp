#ifndef QUORT_TEST_WRAP_STRINGSTREAM_HPP
#define QUORT_TEST_WRAP_STRINGSTREAM_HPP

#include <sstream>
#include <string>

namespace quort {

// A string-building stream: values inserted with << are formatted by the
// stream, and str() hands out everything written so far.
template <typename CharT>
class basic_wrap_stringstream {
public:
    using wrapped_stream = std::basic_ostringstream<CharT>;
    using string_type = std::basic_string<CharT>;

    basic_wrap_stringstream() : m_stream(), m_str() {}

    wrapped_stream& stream() { return m_stream; }

    string_type const& str()
    {
        m_str = m_stream.str();
        return m_str;
    }

private:
    wrapped_stream m_stream;
    string_type m_str;
};

using wrap_stringstream = basic_wrap_stringstream<char>;

template <typename CharT, typename T>
inline basic_wrap_stringstream<CharT>& operator<<(basic_wrap_stringstream<CharT>& targ, T const& t)
{
    targ.stream() << t;
    return targ;
}

} // namespace quort

#endif
