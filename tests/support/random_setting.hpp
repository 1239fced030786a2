#ifndef QUORT_TESTS_SUPPORT_RANDOM_SETTING_HPP
#define QUORT_TESTS_SUPPORT_RANDOM_SETTING_HPP

#include <quort/test/unit_test_parameters.hpp>

#include <string>

namespace quort_tests {

// Reads the parameters from a command line of this one option, which beats
// whatever the environment says of the random order.
inline void set_random_setting(char const* option)
{
    std::string arg = option;
    char program[] = "program";
    char* argv[] = {program, &arg[0], nullptr};
    int argc = 2;
    quort::unit_test::runtime_config::init(&argc, argv);
}

} // namespace quort_tests

#endif
