#ifndef QUORT_TEST_DETAIL_AUTO_REGISTRAR_HPP
#define QUORT_TEST_DETAIL_AUTO_REGISTRAR_HPP

#include <quort/test/basic_cstring.hpp>
#include <quort/test/callback.hpp>
#include <quort/test/decorator.hpp>
#include <quort/test/fwd_decl.hpp>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Registration at namespace scope, during static initialisation. The units
// are kept aside and join the master suite when the framework is
// initialised: within a file in declaration order, and a suite opened again
// with the same name under the same parent, in any file, is that one suite.
// Each registrar takes the file it is in as __FILE__ gives it, so that the
// decorators of QUORT_DECORATE go to the next unit of the same file, and the
// line of its macro: the place the unit reports as its own.
class auto_case_registrar {
public:
    auto_case_registrar(const_string name, callback0<unused> const& body, std::initializer_list<decorator> decorators,
                        char const* file, std::uint32_t line);
};

// Opens a suite; the cases and suites registered until its closer belong to
// it. A suite opened in several places has the place of its first.
class auto_suite_opener {
public:
    auto_suite_opener(const_string name, std::initializer_list<decorator> decorators, char const* file,
                      std::uint32_t line);
};

class auto_suite_closer {
public:
    auto_suite_closer();
};

// QUORT_DECORATE: decorators for the next unit registered in the file.
class auto_decorator {
public:
    auto_decorator(std::initializer_list<decorator> decorators, char const* file, std::uint32_t line);
};

// Where a case generator puts the cases it makes, in order.
class generated_cases {
public:
    virtual void add(std::string const& name, callback0<unused> const& body) = 0;
    // What the JSON listing shows of the case added last, under the key
    // ("sample", "type"); the text is made only when a listing asks for it.
    virtual void add_detail(char const* key, callback0<std::string> const& text) = 0;

protected:
    ~generated_cases() = default;
};

// Thrown while a generator makes its cases, for a mistake in how they are
// set up; the setup error names the unit, then gives this text.
class generation_error {
public:
    explicit generation_error(std::string text) : m_text(std::move(text)) {}
    std::string const& text() const { return m_text; }

private:
    std::string m_text;
};

// Makes the cases of a data or typed test case when the registered units
// join the master suite, under the execution monitor: what it throws is a
// setup error that names the case.
class case_generator {
public:
    virtual void make_cases(generated_cases& cases) const = 0;

protected:
    ~case_generator() = default;
};

// A suite of the cases the generator makes, each with the decorators given
// to the unit and the place of its macro; kind names such a unit in setup
// errors ("data test case"). The generator must live as long as the program.
class auto_generated_registrar {
public:
    auto_generated_registrar(const_string name, char const* kind, case_generator const& generator, char const* file,
                             std::uint32_t line);
};

// The place of the call, where the compiler tells it to a default argument.
#if defined(__GNUC__) || defined(__clang__)
#define QUORT_CALLER_FILE_ __builtin_FILE()
#define QUORT_CALLER_LINE_ static_cast<std::uint32_t>(__builtin_LINE())
#else
#define QUORT_CALLER_FILE_ nullptr
#define QUORT_CALLER_LINE_ 0u
#endif

// A new test case named after the function as written, with one leading '&'
// dropped, at the place given: by default the place of the call, where
// known. The file must live as long as the program, as __FILE__ does.
test_case* make_test_case(callback0<unused> const& body, const_string function_text,
                          char const* file = QUORT_CALLER_FILE_, std::uint32_t line = QUORT_CALLER_LINE_);

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#endif
