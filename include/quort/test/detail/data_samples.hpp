#ifndef QUORT_TEST_DETAIL_DATA_SAMPLES_HPP
#define QUORT_TEST_DETAIL_DATA_SAMPLES_HPP

// The samples of several values that zip and product make.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace quort {
namespace unit_test {
namespace data {

namespace sample_detail {

template <std::size_t I, typename T>
struct element {
    T value;
};

template <typename Indices, typename... T>
struct elements;

template <std::size_t... I, typename... T>
struct elements<std::index_sequence<I...>, T...> : element<I, T>... {
    explicit elements(T const&... values) : element<I, T>{values}... {}
};

template <std::size_t I, typename T>
T const& value_of(element<I, T> const& e)
{
    return e.value;
}

} // namespace sample_detail

// One sample of several values, as zip and product make them: bound to the
// variables of a data test case in order, and printed as (1, abc).
template <typename... T>
struct sample : sample_detail::elements<std::index_sequence_for<T...>, T...> {
    explicit sample(T const&... values) : sample_detail::elements<std::index_sequence_for<T...>, T...>(values...) {}
};

template <std::size_t I, typename... T>
auto const& get(sample<T...> const& s)
{
    return sample_detail::value_of<I>(s);
}

} // namespace data
} // namespace unit_test
} // namespace quort

namespace std {

template <typename... T>
struct tuple_size<::quort::unit_test::data::sample<T...>> : integral_constant<size_t, sizeof...(T)> {};

template <size_t I, typename... T>
struct tuple_element<I, ::quort::unit_test::data::sample<T...>> {
    using type = remove_cv_t<remove_reference_t<decltype(::quort::unit_test::data::get<I>(
        declval<::quort::unit_test::data::sample<T...> const&>()))>>;
};

} // namespace std

namespace quort {
namespace unit_test {
namespace data {

namespace sample_detail {

template <typename T>
struct is_sample : std::false_type {};
template <typename... T>
struct is_sample<sample<T...>> : std::true_type {};

// A value of a data set as the first values of a sample: a sample's own
// values, or the value alone.
template <typename T>
auto as_sample(T const& value)
{
    if constexpr (is_sample<T>::value)
        return value;
    else
        return sample<T>(value);
}

template <typename... A, typename... B, std::size_t... I, std::size_t... J>
sample<A..., B...> joined(sample<A...> const& a, sample<B...> const& b, std::index_sequence<I...>,
                          std::index_sequence<J...>)
{
    return sample<A..., B...>(get<I>(a)..., get<J>(b)...);
}

// The values of both, a's first.
template <typename X, typename Y>
auto join(X const& x, Y const& y)
{
    auto const a = as_sample(x);
    auto const b = as_sample(y);
    return joined(a, b, std::make_index_sequence<std::tuple_size<decltype(a)>::value>(),
                  std::make_index_sequence<std::tuple_size<decltype(b)>::value>());
}

} // namespace sample_detail
} // namespace data
} // namespace unit_test
} // namespace quort

#endif
