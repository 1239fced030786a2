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

// The body of the test case of one sample, which it keeps; the sample is the
// case's own context.
template <typename Case, typename Sample, std::size_t N>
class data_case_body : public context_frame {
public:
    explicit data_case_body(Sample const& sample) : context_frame(&compose_sample), m_sample(sample) {}

    void operator()() const
    {
        set_case_context(this);
        run_case<Case>(sample_call<Sample, N>{m_sample});
    }

private:
    static void compose_sample(context_frame const& self, wrap_stringstream& out)
    {
        out << "sample: " << test_tools::tt_detail::value_text(static_cast<data_case_body const&>(self).m_sample);
    }

    Sample m_sample;
};

template <typename Case, std::size_t N, typename MakeData>
class data_case_generator final : public case_generator {
public:
    explicit data_case_generator(MakeData make) : m_make(make) {}

    void make_cases(generated_cases& cases) const override
    {
        auto&& data = m_make();
        data::sample_detail::check_sample_count(data::sample_detail::count_of_data(data));
        std::size_t index = 0;
        for (auto const& sample : data) {
            using sample_type = std::decay_t<decltype(sample)>;
            cases.add("_" + std::to_string(index++), data_case_body<Case, sample_type, N>(sample));
            cases.add_detail("sample",
                             callback0<std::string>([sample] { return test_tools::tt_detail::value_text(sample); }));
        }
    }

private:
    MakeData m_make;
};

template <typename Case, std::size_t N, typename MakeData>
data_case_generator<Case, N, MakeData> make_data_generator(MakeData make)
{
    return data_case_generator<Case, N, MakeData>(make);
}

} // namespace ut_detail
} // namespace unit_test
} // namespace quort

#define QUORT_DATA_TYPE_PARAM_(var) typename quort_sample_type_##var
#define QUORT_DATA_PARAM_(var) [[maybe_unused]] quort_sample_type_##var const& var

#define QUORT_DATA_CASE_I_(F, name, DATA, ...)                                                                         \
    namespace {                                                                                                        \
    struct name : public F {                                                                                           \
        template <QUORT_PP_ENUM_(QUORT_DATA_TYPE_PARAM_, __VA_ARGS__)>                                                 \
        void quort_test_body(QUORT_PP_ENUM_(QUORT_DATA_PARAM_, __VA_ARGS__));                                          \
    };                                                                                                                 \
    }                                                                                                                  \
    QUORT_STATIC_OBJECTS_BEGIN_                                                                                        \
    static auto const QUORT_PP_CAT_(quort_data_generator_, name) =                                                     \
        ::quort::unit_test::ut_detail::make_data_generator<struct name, QUORT_PP_COUNT_(__VA_ARGS__)>(                 \
            []() -> decltype(auto) { return (DATA); });                                                                \
    static ::quort::unit_test::ut_detail::auto_generated_registrar const QUORT_PP_CAT_(quort_data_registrar_, name)(   \
        #name, "data test case", QUORT_PP_CAT_(quort_data_generator_, name), __FILE__, __LINE__);                      \
    QUORT_STATIC_OBJECTS_END_                                                                                          \
    template <QUORT_PP_ENUM_(QUORT_DATA_TYPE_PARAM_, __VA_ARGS__)>                                                     \
    void name::quort_test_body(QUORT_PP_ENUM_(QUORT_DATA_PARAM_, __VA_ARGS__))

// QUORT_DATA_TEST_CASE(name, data, var...) { body using the variables }
#define QUORT_DATA_TEST_CASE(...) QUORT_DATA_CASE_I_(quort_auto_test_case_fixture, __VA_ARGS__)

// QUORT_DATA_TEST_CASE_F(fixture, name, data, var...) { body using the fixture's members and the variables }
#define QUORT_DATA_TEST_CASE_F(F, name, ...)                                                                           \
    QUORT_REG_FIXTURE_IS_DEFAULT_CONSTRUCTIBLE_("QUORT_DATA_TEST_CASE_F", name, F);                                    \
    QUORT_DATA_CASE_I_(F, name, __VA_ARGS__)

#endif
