#ifndef QUORT_TEST_REGISTRATION_HPP
#define QUORT_TEST_REGISTRATION_HPP

// Test cases, suites and fixtures declared at namespace scope, in any number
// of files; a program linked with quort::unit_test_framework that defines no
// init_unit_test_suite runs them all:
//
//   QUORT_AUTO_TEST_SUITE(parsing)
//   QUORT_AUTO_TEST_CASE(empty_input) { QUORT_CHECK(parse("").empty()); }
//   QUORT_AUTO_TEST_CASE(huge_input, quort::unit_test::timeout(2)) { ... }
//   QUORT_FIXTURE_TEST_CASE(with_table, table_fixture) { QUORT_CHECK_EQUAL(rows.size(), 3u); }
//   QUORT_AUTO_TEST_SUITE_END()
//   QUORT_GLOBAL_FIXTURE(logging_setup);
//
// A suite is the namespace quort_suite_<name>, so its cases may reuse names
// of other suites' cases; opened again with the same name it is the same
// namespace. A case's class is quort_case_<name>, so a case may be named
// like the function it tests and call it unqualified, and a suite like a
// type, a namespace or a function its file uses. A case's class derives
// from its fixture; each run of the case builds a fresh fixture before the
// body and destroys it after, inside the monitored call. Each unit knows the file and line of its macro
// (test_unit::source_file and source_line), which --list_tests=json lists.
#include <quort/test/callback.hpp>
#include <quort/test/decorator.hpp>
#include <quort/test/detail/auto_registrar.hpp>
#include <quort/test/detail/case_fixture.hpp>
#include <quort/test/detail/global_fixture.hpp>
#include <quort/test/detail/static_objects.hpp>
#include <quort/test/unit_test_suite.hpp>

#include <type_traits>

// The fixture of a registered case that names none; a fixture suite declares
// its own in the suite's namespace.
using quort_auto_test_case_fixture = ::quort::unit_test::ut_detail::nil_fixture;

#define QUORT_REG_CAT_I_(a, b) a##b
#define QUORT_REG_CAT_(a, b) QUORT_REG_CAT_I_(a, b)

// Each public macro below passes its arguments on with an empty one added,
// so that the decorators, if any, end in a comma (allowed in a braced list)
// and a macro given no decorator still has an argument for its "...".

// A case's class and a suite's namespace bear names derived from the unit's
// (quort_case_<name>, quort_suite_<name>), so that neither hides what the
// code around them names like the unit: the function a case tests, a type
// or a namespace the file uses.
#define QUORT_REG_CASE_CLASS_(name) QUORT_REG_CAT_(quort_case_, name)
#define QUORT_REG_SUITE_NAMESPACE_(name) QUORT_REG_CAT_(quort_suite_, name)

#define QUORT_REG_CASE_(name, F, ...)                                                                                  \
    namespace {                                                                                                        \
    struct QUORT_REG_CASE_CLASS_(name) : public F {                                                                    \
        void quort_test_body();                                                                                        \
    };                                                                                                                 \
    }                                                                                                                  \
    QUORT_STATIC_OBJECTS_BEGIN_                                                                                        \
    static ::quort::unit_test::ut_detail::auto_case_registrar const QUORT_REG_CAT_(quort_case_registrar_, name)(       \
        #name, ::quort::unit_test::ut_detail::case_body<QUORT_REG_CASE_CLASS_(name)>(), {__VA_ARGS__}, __FILE__,       \
        __LINE__);                                                                                                     \
    QUORT_STATIC_OBJECTS_END_                                                                                          \
    void QUORT_REG_CASE_CLASS_(name)::quort_test_body()

#define QUORT_REG_FIXTURE_IS_DEFAULT_CONSTRUCTIBLE_(macro, name, F)                                                    \
    static_assert(::std::is_default_constructible<F>::value,                                                           \
                  macro "(" #name ", " #F "): the fixture " #F " is not default-constructible; every test case "       \
                        "builds a fresh one")

#define QUORT_REG_AUTO_TEST_CASE_I_(name, ...) QUORT_REG_CASE_(name, quort_auto_test_case_fixture, __VA_ARGS__)

#define QUORT_REG_FIXTURE_TEST_CASE_I_(name, F, ...)                                                                   \
    QUORT_REG_FIXTURE_IS_DEFAULT_CONSTRUCTIBLE_("QUORT_FIXTURE_TEST_CASE", name, F);                                   \
    QUORT_REG_CASE_(name, F, __VA_ARGS__)

#define QUORT_REG_AUTO_TEST_SUITE_I_(name, ...)                                                                        \
    namespace QUORT_REG_SUITE_NAMESPACE_(name)                                                                         \
    {                                                                                                                  \
        QUORT_STATIC_OBJECTS_BEGIN_                                                                                    \
        static ::quort::unit_test::ut_detail::auto_suite_opener const QUORT_REG_CAT_(quort_suite_opener_, __LINE__)(   \
            #name, {__VA_ARGS__}, __FILE__, __LINE__);                                                                 \
        QUORT_STATIC_OBJECTS_END_

#define QUORT_REG_FIXTURE_TEST_SUITE_I_(name, F, ...)                                                                  \
    QUORT_REG_FIXTURE_IS_DEFAULT_CONSTRUCTIBLE_("QUORT_FIXTURE_TEST_SUITE", name, F);                                  \
    QUORT_REG_AUTO_TEST_SUITE_I_(name, __VA_ARGS__)                                                                    \
    using quort_auto_test_case_fixture = F;

// QUORT_AUTO_TEST_CASE(name, decorators...) { body }
#define QUORT_AUTO_TEST_CASE(...) QUORT_REG_AUTO_TEST_CASE_I_(__VA_ARGS__, )
// QUORT_FIXTURE_TEST_CASE(name, fixture, decorators...) { body using the fixture's members }
#define QUORT_FIXTURE_TEST_CASE(...) QUORT_REG_FIXTURE_TEST_CASE_I_(__VA_ARGS__, )
// QUORT_AUTO_TEST_SUITE(name, decorators...) ... QUORT_AUTO_TEST_SUITE_END()
#define QUORT_AUTO_TEST_SUITE(...) QUORT_REG_AUTO_TEST_SUITE_I_(__VA_ARGS__, )
// QUORT_FIXTURE_TEST_SUITE(name, fixture, decorators...): every case in it
// that names no fixture of its own gets a fresh one of this fixture.
#define QUORT_FIXTURE_TEST_SUITE(...) QUORT_REG_FIXTURE_TEST_SUITE_I_(__VA_ARGS__, )

#define QUORT_AUTO_TEST_SUITE_END()                                                                                    \
    QUORT_STATIC_OBJECTS_BEGIN_                                                                                        \
    static ::quort::unit_test::ut_detail::auto_suite_closer const QUORT_REG_CAT_(quort_suite_closer_, __LINE__);       \
    QUORT_STATIC_OBJECTS_END_                                                                                          \
    }

// QUORT_DECORATE(decorators...), with or without a semicolon: for the next
// unit registered in the same file, before its own decorators; the way to
// decorate a data or typed test case, whose every case gets them.
#define QUORT_DECORATE(...)                                                                                            \
    QUORT_STATIC_OBJECTS_BEGIN_                                                                                        \
    static ::quort::unit_test::ut_detail::auto_decorator const QUORT_REG_CAT_(quort_decorator_, __LINE__)(             \
        {__VA_ARGS__}, __FILE__, __LINE__);                                                                            \
    QUORT_STATIC_OBJECTS_END_

// QUORT_GLOBAL_FIXTURE(type); built before the first test case runs and
// destroyed after the last, in declaration order and the reverse.
#define QUORT_GLOBAL_FIXTURE(...)                                                                                      \
    static_assert(::std::is_default_constructible<__VA_ARGS__>::value,                                                 \
                  "QUORT_GLOBAL_FIXTURE(" #__VA_ARGS__ "): the fixture is not default-constructible");                 \
    QUORT_STATIC_OBJECTS_BEGIN_                                                                                        \
    static ::quort::unit_test::ut_detail::global_fixture_t<__VA_ARGS__> QUORT_REG_CAT_(quort_global_fixture_,          \
                                                                                       __LINE__)(#__VA_ARGS__);        \
    QUORT_STATIC_OBJECTS_END_                                                                                          \
    static_assert(true, "")

// Helpers for trees built by hand in init_unit_test_suite:
// QUORT_TEST_CASE(function) is a new test case named after the function as
// written (QUORT_TEST_CASE(&parse_config) is named "parse_config"), at the
// place of the macro;
// QUORT_TEST_SUITE(name) is a new suite with that name.
#define QUORT_TEST_CASE(function)                                                                                      \
    ::quort::unit_test::ut_detail::make_test_case(                                                                     \
        ::quort::unit_test::callback0<::quort::unit_test::ut_detail::unused>(function), #function, __FILE__, __LINE__)
#define QUORT_TEST_SUITE(name) (new ::quort::unit_test::test_suite(name))

#endif
