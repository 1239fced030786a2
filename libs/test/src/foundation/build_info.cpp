/*
 * Describes the build with string literals that the preprocessor picks and joins, so the texts are
 * fixed at compile time and last as long as the program. Where no known platform, compiler or
 * library macro is defined, a general text is returned instead.
 */
#include "foundation/build_info.hpp"

// Any standard header brings in the macros that name the standard library.
#include <string>

#if !defined(QUORT_VERSION_MAJOR) || !defined(QUORT_VERSION_MINOR) || !defined(QUORT_VERSION_PATCH)
#error "the build must define QUORT_VERSION_MAJOR, QUORT_VERSION_MINOR and QUORT_VERSION_PATCH"
#endif

#define QUORT_STRINGIZE_IMPL(x) #x
// The second level makes the argument expand before # applies: a version macro defined as 3 gives
// "3", where QUORT_STRINGIZE_IMPL alone would give the macro's name.
#define QUORT_STRINGIZE(x) QUORT_STRINGIZE_IMPL(x)

namespace quort {
namespace unit_test {
namespace ut_detail {

const_string build_platform()
{
#if defined(__linux__)
    return "Linux";
#elif defined(__APPLE__) && defined(__MACH__)
    return "Mac OS";
#elif defined(__FreeBSD__)
    return "FreeBSD";
#elif defined(__NetBSD__)
    return "NetBSD";
#elif defined(__OpenBSD__)
    return "OpenBSD";
#elif defined(__sun)
    return "Sun Solaris";
#elif defined(_AIX)
    return "IBM AIX";
#elif defined(__hpux)
    return "HP-UX";
#else
    return "Unix";
#endif
}

// Clang defines __GNUC__ too, so its own macro has to be tested first.
const_string build_compiler()
{
#if defined(__clang__)
    return "Clang version " __clang_version__;
#elif defined(__GNUC__)
    return "GNU C++ version " __VERSION__;
#else
    return "Unknown compiler";
#endif
}

const_string build_stl()
{
#if defined(_LIBCPP_VERSION)
    return "libc++ version " QUORT_STRINGIZE(_LIBCPP_VERSION);
#elif defined(__GLIBCXX__)
    return "GNU libstdc++ version " QUORT_STRINGIZE(__GLIBCXX__);
#else
    return "Unknown standard library";
#endif
}

const_string build_version()
{
    // Adjacent literals merge into one: 1, 2 and 3 give "1.2.3".
    return QUORT_STRINGIZE(QUORT_VERSION_MAJOR) "." QUORT_STRINGIZE(QUORT_VERSION_MINOR) "." QUORT_STRINGIZE(
        QUORT_VERSION_PATCH);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort
