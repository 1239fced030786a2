#ifndef QUORT_TEST_DATA_TEST_CASE_HPP
#define QUORT_TEST_DATA_TEST_CASE_HPP

// A test case written once and run for each value of a data set:
//
//   QUORT_DATA_TEST_CASE(parses, data::values("1", "22", "333"), text) { QUORT_CHECK(parse(text)); }
//   QUORT_DATA_TEST_CASE(adds, data::zip(lefts, rights), left, right) { ... }
//   QUORT_DATA_TEST_CASE_F(table_fixture, finds, data::range(0, 3), row) { ... uses the fixture ... }
//
// The data is any expression whose value can be iterated, evaluated once,
// when the registered units join the master suite; with several variables,
// each sample is a tuple-like value bound to them in order. The case is a
// suite of that name with a test case per sample, named _0, _1, ...; every
// warning and failure of one shows the sample in a "sample: ..." context.
// A data set of more than 10,000,000 samples is a setup error, found before
// any case is made.
#include <quort/test/context.hpp>
#include <quort/test/detail/auto_registrar.hpp>
#include <quort/test/detail/case_fixture.hpp>
#include <quort/test/detail/data_sets.hpp>
#include <quort/test/detail/preprocessor.hpp>
#include <quort/test/detail/static_objects.hpp>
#include <quort/test/detail/value_printing.hpp>
#include <quort/test/registration.hpp>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace quort {
namespace unit_test {
namespace ut_detail {

// Calls the body of the test case with the values of one sample.
template <typename Sample, std::size_t N>
struct sample_call {
    Sample const& sample;

    template <typename Case>
    void operator()(Case& test) const
    {
        if constexpr (N == 1) {
            test.quort_test_body(sample);
        } else {
            static_assert(test_tools::tt_detail::tuple_access::is_tuple_like<Sample>::value,
                          "QUORT_DATA_TEST_CASE: with several variables, each sample must be tuple-like");
            if constexpr (test_tools::tt_detail::tuple_access::is_tuple_like<Sample>::value) {
                static_assert(std::tuple_size<Sample>::value == N,
                              "QUORT_DATA_TEST_CASE: a sample holds a value for each variable");
                call(test, std::make_index_sequence<N>());
            }
        }
    }

    template <typename Case, std::size_t... I>
    void call(Case& test, std::index_sequence<I...>) const
    {
        using std::get;
        test.quort_test_body(get<I>(sample)...);
    }
};

// What the cases of one data test case do with a sample of theirs, which
// the library holds untyped: only these functions know the case's class and
// the sample's type; the cases themselves are made by the library, one
// path for every data test case.
struct sample_kind {
    void (*run)(void const* sample);
    std::string (*text)(void const* sample);
    void (*destroy)(void* sample);
};

template <typename Case, typename Sample, std::size_t N>
void run_sample(void const* sample)
{
    run_case<Case>(sample_call<Sample, N>{*static_cast<Sample const*>(sample)});
}

template <typename Sample>
std::string sample_text(void const* sample)
{
    return test_tools::tt_detail::value_text(*static_cast<Sample const*>(sample));
}

template <typename Sample>
void destroy_sample(void* sample)
{
    delete static_cast<Sample*>(sample);
}

template <typename Case, typename Sample, std::size_t N>
inline constexpr sample_kind sample_kind_of{&run_sample<Case, Sample, N>, &sample_text<Sample>,
                                            &destroy_sample<Sample>};

// Adds the case "_<index>" of the sample, whose ownership it takes whatever
// happens; each failure of the case shows the sample as its context.
void add_sample_case(generated_cases& cases, std::size_t index, sample_kind const& kind, void* sample);

// Evaluates the data of a data test case and adds a case for each sample.
template <typename Case, std::size_t N, typename MakeData>
void make_sample_cases(void const* make, generated_cases& cases)
{
    auto&& data = (*static_cast<MakeData const*>(make))();
    data::sample_detail::check_sample_count(data::sample_detail::count_of_data(data));
    std::size_t index = 0;
    for (auto const& sample : data) {
        using sample_type = std::decay_t<decltype(sample)>;
        add_sample_case(cases, index++, sample_kind_of<Case, sample_type, N>, new sample_type(sample));
    }
}

// The generator of every data test case: make is the function that makes
// its cases from the data function at data.
class data_case_generator final : public case_generator {
public:
    using make_fn = void (*)(void const* data, generated_cases& cases);

    constexpr data_case_generator(void const* data, make_fn make) : m_data(data), m_make(make) {}

    void make_cases(generated_cases& cases) const override;

private:
    void const* m_data;
    make_fn m_make;
};

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#define QUORT_DATA_TYPE_PARAM_(var) typename quort_sample_type_##var
#define QUORT_DATA_PARAM_(var) [[maybe_unused]] quort_sample_type_##var const& var

#define QUORT_DATA_CASE_I_(F, name, DATA, ...)                                                                         \
    namespace {                                                                                                        \
    struct QUORT_REG_CASE_CLASS_(name) : public F {                                                                    \
        template <QUORT_PP_ENUM_(QUORT_DATA_TYPE_PARAM_, __VA_ARGS__)>                                                 \
        void quort_test_body(QUORT_PP_ENUM_(QUORT_DATA_PARAM_, __VA_ARGS__));                                          \
    };                                                                                                                 \
    }                                                                                                                  \
    QUORT_STATIC_OBJECTS_BEGIN_                                                                                        \
    static auto const QUORT_PP_CAT_(quort_sample_maker_, name) = []() -> decltype(auto) { return (DATA); };            \
    static ::quort::unit_test::ut_detail::data_case_generator const QUORT_PP_CAT_(quort_data_generator_, name)(        \
        &QUORT_PP_CAT_(quort_sample_maker_, name),                                                                     \
        &::quort::unit_test::ut_detail::make_sample_cases<QUORT_REG_CASE_CLASS_(name), QUORT_PP_COUNT_(__VA_ARGS__),   \
                                                          decltype(QUORT_PP_CAT_(quort_sample_maker_, name))>);        \
    static ::quort::unit_test::ut_detail::auto_generated_registrar const QUORT_PP_CAT_(quort_data_registrar_, name)(   \
        #name, "data test case", QUORT_PP_CAT_(quort_data_generator_, name), __FILE__, __LINE__);                      \
    QUORT_STATIC_OBJECTS_END_                                                                                          \
    template <QUORT_PP_ENUM_(QUORT_DATA_TYPE_PARAM_, __VA_ARGS__)>                                                     \
    void QUORT_REG_CASE_CLASS_(name)::quort_test_body(QUORT_PP_ENUM_(QUORT_DATA_PARAM_, __VA_ARGS__))

// QUORT_DATA_TEST_CASE(name, data, var...) { body using the variables }
#define QUORT_DATA_TEST_CASE(...) QUORT_DATA_CASE_I_(quort_auto_test_case_fixture, __VA_ARGS__)

// QUORT_DATA_TEST_CASE_F(fixture, name, data, var...) { body using the fixture's members and the variables }
#define QUORT_DATA_TEST_CASE_F(F, name, ...)                                                                           \
    QUORT_REG_FIXTURE_IS_DEFAULT_CONSTRUCTIBLE_("QUORT_DATA_TEST_CASE_F", name, F);                                    \
    QUORT_DATA_CASE_I_(F, name, __VA_ARGS__)

#endif
