#ifndef QUORT_TEST_SRC_REGISTRATION_GENERATED_UNITS_HPP
#define QUORT_TEST_SRC_REGISTRATION_GENERATED_UNITS_HPP

#include <quort/test/callback.hpp>
#include <quort/test/detail/auto_registrar.hpp>

#include <string>
#include <vector>

namespace quort {
namespace unit_test {
namespace ut_detail {

struct generated_case {
    std::string name;
    callback0<unused> body;
    // What the JSON listing shows of it, or a null key.
    char const* detail_key;
    callback0<std::string> detail;
};

// The cases the generator makes, made under the execution monitor. What goes
// wrong, and a generator that makes no case, is a setup_error naming the
// unit by its kind and path.
std::vector<generated_case> generate_cases(case_generator const& generator, char const* kind, std::string const& path);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
