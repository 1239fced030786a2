#ifndef QUORT_TEST_SRC_FOUNDATION_DEMANGLE_HPP
#define QUORT_TEST_SRC_FOUNDATION_DEMANGLE_HPP

#include <string>
#include <typeinfo>

namespace quort {
namespace unit_test {
namespace ut_detail {

// The type's name as the compiler would write it in source, or its mangled
// name where it cannot be demangled.
std::string demangled_name(std::type_info const& type);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
