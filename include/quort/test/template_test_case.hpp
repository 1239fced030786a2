#ifndef QUORT_TEST_TEMPLATE_TEST_CASE_HPP
#define QUORT_TEST_TEMPLATE_TEST_CASE_HPP

// A test case written once and run for each type of a list:
//
//   QUORT_TEMPLATE_TEST_CASE(sizes, T, int, std::string, (std::map<int, int>)) { QUORT_CHECK(T().empty() || ...); }
//   QUORT_TEMPLATE_TEST_CASE_F(stack_fixture, pushes, T, int, long) { this->push(T()); }
//   using numeric = quort::unit_test::type_list<int, long, double>;
//   QUORT_TEMPLATE_LIST_TEST_CASE(adds, T, numeric) { QUORT_CHECK_EQUAL(T(1) + T(1), T(2)); }
//
// A type with commas goes in parentheses. The case is a suite of that name
// with a test case per type, named by the type as written in the macro, or,
// for a type_list, by the compiler's name of the type. The fixture may be a
// class or a class template, which is then instantiated with the type; the
// body reaches the members of a template fixture through this->.
#include <quort/test/detail/auto_registrar.hpp>
#include <quort/test/detail/case_fixture.hpp>
#include <quort/test/detail/preprocessor.hpp>
#include <quort/test/detail/static_objects.hpp>
#include <quort/test/registration.hpp>

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

namespace quort {
namespace unit_test {

// The types of a typed test case, declared once.
template <typename... T>
struct type_list {};

namespace ut_detail {

// The fixture a typed case derives from: a class F as it is, or a class
// template F instantiated with the case's type. Each form leaves the other
// base empty, and of a type of its own.
template <typename F>
F plain_fixture(int);
template <template <typename...> class F>
nil_fixture plain_fixture(long);

template <typename T>
struct nil_template_fixture {};

template <template <typename...> class F, typename T>
F<T> template_fixture(int);
template <typename F, typename T>
nil_template_fixture<T> template_fixture(long);

// The names of the types as a macro wrote them, one list of macro arguments:
// split where the preprocessor split them, without blanks around and the
// parentheses of a parenthesised type.
std::vector<std::string> written_type_names(char const* written_list);

// The compiler's name of the type.
std::string type_name(std::type_info const& type);

// The test case of one type.
template <typename Case>
void run_typed_case()
{
    run_case<Case>(call_test_body());
}

// The generator of every typed test case: a case for each of the count
// types, running bodies[i] and named by the i-th type as written, or, with
// no written list, by the compiler's name of types[i].
class typed_case_generator final : public case_generator {
public:
    using body_fn = void (*)();

    constexpr typed_case_generator(char const* written_list, std::type_info const* const* types, body_fn const* bodies,
                                   std::size_t count)
        : m_written_list(written_list),
          m_types(types),
          m_bodies(bodies),
          m_count(count)
    {}

    void make_cases(generated_cases& cases) const override;

private:
    char const* m_written_list;
    std::type_info const* const* m_types;
    body_fn const* m_bodies;
    std::size_t m_count;
};

// The types and bodies of a typed test case, in the order of its list.
template <template <typename> class Case, typename List>
struct typed_cases;

template <template <typename> class Case, typename... T>
struct typed_cases<Case, type_list<T...>> {
    static_assert(sizeof...(T) != 0, "a typed test case needs at least one type");
    static constexpr std::type_info const* types[] = {&typeid(T)...};
    static constexpr typed_case_generator::body_fn bodies[] = {&run_typed_case<Case<T>>...};
    static constexpr std::size_t count = sizeof...(T);
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#define QUORT_TPL_CASE_I_(F, name, TYPE_NAME, NAMES, ...)                                                              \
    namespace {                                                                                                        \
    template <typename TYPE_NAME>                                                                                      \
    struct QUORT_REG_CASE_CLASS_(name)                                                                                 \
        : public decltype(::quort::unit_test::ut_detail::plain_fixture<F>(0)),                                         \
          public decltype(::quort::unit_test::ut_detail::template_fixture<F, TYPE_NAME>(0)) {                          \
        void quort_test_body();                                                                                        \
    };                                                                                                                 \
    }                                                                                                                  \
    QUORT_STATIC_OBJECTS_BEGIN_                                                                                        \
    using QUORT_PP_CAT_(quort_typed_cases_, name) =                                                                    \
        ::quort::unit_test::ut_detail::typed_cases<QUORT_REG_CASE_CLASS_(name), __VA_ARGS__>;                          \
    static ::quort::unit_test::ut_detail::typed_case_generator const QUORT_PP_CAT_(quort_typed_generator_, name)(      \
        NAMES, QUORT_PP_CAT_(quort_typed_cases_, name)::types, QUORT_PP_CAT_(quort_typed_cases_, name)::bodies,        \
        QUORT_PP_CAT_(quort_typed_cases_, name)::count);                                                               \
    static ::quort::unit_test::ut_detail::auto_generated_registrar const QUORT_PP_CAT_(quort_typed_registrar_, name)(  \
        #name, "template test case", QUORT_PP_CAT_(quort_typed_generator_, name), __FILE__, __LINE__);                 \
    QUORT_STATIC_OBJECTS_END_                                                                                          \
    template <typename TYPE_NAME>                                                                                      \
    void QUORT_REG_CASE_CLASS_(name)<TYPE_NAME>::quort_test_body()

#define QUORT_TPL_TYPES_(...) ::quort::unit_test::type_list<QUORT_PP_ENUM_(QUORT_PP_UNPAREN_, __VA_ARGS__)>

// QUORT_TEMPLATE_TEST_CASE(name, T, types...) { body using T }
#define QUORT_TEMPLATE_TEST_CASE(name, TYPE_NAME, ...)                                                                 \
    QUORT_TPL_CASE_I_(quort_auto_test_case_fixture, name, TYPE_NAME, #__VA_ARGS__, QUORT_TPL_TYPES_(__VA_ARGS__))

// QUORT_TEMPLATE_TEST_CASE_F(fixture, name, T, types...) { body using T and the fixture }
#define QUORT_TEMPLATE_TEST_CASE_F(F, name, TYPE_NAME, ...)                                                            \
    QUORT_TPL_CASE_I_(F, name, TYPE_NAME, #__VA_ARGS__, QUORT_TPL_TYPES_(__VA_ARGS__))

// QUORT_TEMPLATE_LIST_TEST_CASE(name, T, list) { body using T }, the list a
// quort::unit_test::type_list, named or written out.
#define QUORT_TEMPLATE_LIST_TEST_CASE(name, TYPE_NAME, ...)                                                            \
    QUORT_TPL_CASE_I_(quort_auto_test_case_fixture, name, TYPE_NAME, nullptr, __VA_ARGS__)

#endif
