/*
 * Asks the C++ ABI demangler for a type's readable name.
 */
#include "foundation/demangle.hpp"

#include <cstdlib>

#include <cxxabi.h>

namespace quort {
namespace unit_test {
namespace ut_detail {

std::string demangled_name(std::type_info const& type)
{
    int status = 0;
    char* const demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || !demangled)
        return type.name();
    // The buffer comes from malloc, so it is copied before free releases it.
    std::string name(demangled);
    std::free(demangled);
    return name;
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
