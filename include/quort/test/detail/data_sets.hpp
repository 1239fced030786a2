#ifndef QUORT_TEST_DETAIL_DATA_SETS_HPP
#define QUORT_TEST_DETAIL_DATA_SETS_HPP

#include <quort/test/detail/auto_registrar.hpp>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

template <typename D>
auto values_of(D const& set)
{
    using std::begin;
    using std::end;
    std::vector<std::decay_t<decltype(*begin(set))>> copied;
    for (auto it = begin(set); it != end(set); ++it)
        copied.push_back(*it);
    return copied;
}

template <typename A, typename B>
auto zip_two(A const& a, B const& b)
{
    auto const left = values_of(a);
    auto const right = values_of(b);
    std::vector<decltype(join(left.front(), right.front()))> zipped;
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i)
        zipped.push_back(join(left[i], right[i]));
    return zipped;
}

template <typename A>
auto zip_all(A const& a)
{
    return a;
}

template <typename A, typename B, typename... R>
auto zip_all(A const& a, B const& b, R const&... rest)
{
    return zip_all(zip_two(a, b), rest...);
}

template <typename A, typename B>
auto product_two(A const& a, B const& b)
{
    auto const left = values_of(a);
    auto const right = values_of(b);
    std::vector<decltype(join(left.front(), right.front()))> combined;
    for (auto const& x : left)
        for (auto const& y : right)
            combined.push_back(join(x, y));
    return combined;
}

template <typename A>
auto product_all(A const& a)
{
    return a;
}

template <typename A, typename B, typename... R>
auto product_all(A const& a, B const& b, R const&... rest)
{
    return product_all(product_two(a, b), rest...);
}

template <typename D>
std::size_t size_of(D const& set)
{
    using std::begin;
    using std::end;
    std::size_t n = 0;
    for (auto it = begin(set); it != end(set); ++it)
        ++n;
    return n;
}

// "zips data sets of different sizes: 3 and 2" when they differ.
void check_zip_sizes(std::vector<std::size_t> const& sizes);

} // namespace sample_detail

// The values as written, of their common type: values(1, 2, 3),
// values(std::pair{1, "a"}, std::pair{2, "b"}).
template <typename... V>
auto values(V const&... v)
{
    std::vector<std::common_type_t<std::decay_t<V const&>...>> made;
    made.reserve(sizeof...(V));
    (made.push_back(v), ...);
    return made;
}

// Samples made element by element of the data sets, which must have one
// size.
template <typename A, typename B, typename... R>
auto zip(A const& a, B const& b, R const&... rest)
{
    sample_detail::check_zip_sizes(
        {sample_detail::size_of(a), sample_detail::size_of(b), sample_detail::size_of(rest)...});
    return sample_detail::zip_all(a, b, rest...);
}

// Every combination of the data sets' values, the last set varying fastest.
template <typename A, typename B, typename... R>
auto product(A const& a, B const& b, R const&... rest)
{
    return sample_detail::product_all(a, b, rest...);
}

// first, first + step, ... up to last, not included; the step may be
// negative, never 0.
template <typename F, typename L, typename S>
auto range(F first, L last, S step)
{
    using value = std::common_type_t<F, L, S>;
    if (step == S(0))
        throw ut_detail::generation_error("has a data::range whose step is 0");
    value const start = static_cast<value>(first);
    value const stop = static_cast<value>(last);
    bool const up = step > S(0);
    std::vector<value> made;
    for (std::size_t i = 0;; ++i) {
        value const v = static_cast<value>(start + static_cast<value>(i) * static_cast<value>(step));
        if (up ? !(v < stop) : !(stop < v))
            break;
        made.push_back(v);
    }
    return made;
}

template <typename F, typename L>
auto range(F first, L last)
{
    return range(first, last, 1);
}

// The n values make(0), make(1), ..., make(n - 1), i of n's type.
template <typename N, typename F>
auto generate(N n, F make)
{
    std::vector<std::decay_t<decltype(make(n))>> made;
    for (N i = 0; i < n; ++i)
        made.push_back(make(i));
    return made;
}

} // namespace data
} // namespace unit_test
} // namespace quort

#endif
