/*
 * Makes a range from a C string, turning a null pointer into an empty range.
 */
#include <quort/test/basic_cstring.hpp>

#include <cstring>

namespace quort {
namespace unit_test {

template <>
basic_cstring<char const>::basic_cstring(pointer s)
    : m_begin(s ? s : null_str()),
      m_end(s ? s + std::strlen(s) : null_str())
{}

} // namespace unit_test
} // namespace quort
