/*
 * Prints a const_string and exits zero only if "consumer" measures 8.
 */
#include <quort/test/unit_test.hpp>

#include <iostream>

int main()
{
    quort::unit_test::const_string name("consumer");
    std::cout << name << '\n';
    return name.size() == 8 ? 0 : 1;
}
