#ifndef QUORT_TEST_DETAIL_AUTO_REGISTRAR_HPP
#define QUORT_TEST_DETAIL_AUTO_REGISTRAR_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/decorator.hpp>
#include <quort/test/fwd_decl.hpp>

#include <initializer_list>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Registration at namespace scope, during static initialisation. The units
// are kept aside and join the master suite when the framework is
// initialised: within a file in declaration order, and a suite opened again
// with the same name under the same parent, in any file, is that one suite.
class auto_case_registrar {
public:
    auto_case_registrar(const_string name, callback0<unused> const& body, std::initializer_list<decorator> decorators);
};

// Opens a suite; the cases and suites registered until its closer belong to
// it.
class auto_suite_opener {
public:
    auto_suite_opener(const_string name, std::initializer_list<decorator> decorators);
};

class auto_suite_closer {
public:
    auto_suite_closer();
};

// A new test case named after the function as written, with one leading '&'
// dropped.
test_case* make_test_case(callback0<unused> const& body, const_string function_text);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
