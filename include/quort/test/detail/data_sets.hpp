#ifndef QUORT_TEST_DETAIL_DATA_SETS_HPP
#define QUORT_TEST_DETAIL_DATA_SETS_HPP

// The data sets of data test cases.
#include <quort/test/detail/auto_registrar.hpp>
#include <quort/test/detail/data_samples.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace quort {
namespace unit_test {
namespace data {

namespace sample_detail {

// The values of a set of any kind, copied in its order.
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

// How many samples a set has: value, or, with more, more than value (past
// what 64 bits count, value is their largest).
struct sample_count {
    std::uint64_t value;
    bool more;
};

constexpr std::uint64_t largest_count = ~std::uint64_t(0);

inline sample_count times(sample_count a, sample_count b)
{
    if ((a.value == 0 && !a.more) || (b.value == 0 && !b.more))
        return sample_count{0, false};
    if (b.value != 0 && a.value > largest_count / b.value)
        return sample_count{largest_count, true};
    return sample_count{a.value * b.value, a.more || b.more};
}

// The most samples a data test case may have.
constexpr std::uint64_t most_samples = 10000000;

// "has 1000000000000 samples; a data test case can have at most 10000000"
// when the count is past most_samples.
void check_sample_count(sample_count count);

// "zips data sets of different sizes: 3 and 2" when they differ.
void check_zip_sizes(std::vector<sample_count> const& counts);

// The sets the helpers make, which compute each sample from its index
// when it is read, so that a set's count is known before any sample is
// made: it derives from indexed_set, has count() and operator[].
struct indexed_set_tag {};

template <typename Set>
class index_iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::decay_t<decltype(std::declval<Set const&>()[0])>;
    using difference_type = std::ptrdiff_t;
    using pointer = value_type const*;
    using reference = value_type;

    index_iterator(Set const& set, std::uint64_t index) : m_set(&set), m_index(index) {}
    value_type operator*() const { return (*m_set)[m_index]; }
    index_iterator& operator++()
    {
        ++m_index;
        return *this;
    }
    index_iterator operator++(int)
    {
        index_iterator const before = *this;
        ++m_index;
        return before;
    }
    bool operator==(index_iterator const& other) const { return m_index == other.m_index; }
    bool operator!=(index_iterator const& other) const { return m_index != other.m_index; }

private:
    Set const* m_set;
    std::uint64_t m_index;
};

template <typename Set>
class indexed_set : public indexed_set_tag {
public:
    index_iterator<Set> begin() const { return index_iterator<Set>(self(), 0); }
    index_iterator<Set> end() const { return index_iterator<Set>(self(), self().count().value); }
    bool empty() const { return self().count().value == 0 && !self().count().more; }

private:
    Set const& self() const { return static_cast<Set const&>(*this); }
};

template <typename D>
constexpr bool is_indexed_set = std::is_base_of<indexed_set_tag, D>::value;

// A set as zip and product keep it: their own sets as they are, any other
// as a vector of its values.
template <typename D>
auto kept(D const& set)
{
    if constexpr (is_indexed_set<D>)
        return set;
    else
        return values_of(set);
}

template <typename D>
sample_count count_of(D const& set)
{
    if constexpr (is_indexed_set<D>)
        return set.count();
    else
        return sample_count{static_cast<std::uint64_t>(set.size()), false};
}

// The count of any data a data test case takes: one that cannot tell its
// size is counted, up to past most_samples.
template <typename D>
sample_count count_of_data(D const& data)
{
    if constexpr (is_indexed_set<D>) {
        return data.count();
    } else {
        using std::begin;
        using std::end;
        std::uint64_t n = 0;
        for (auto it = begin(data); it != end(data); ++it)
            if (++n > most_samples)
                return sample_count{most_samples, true};
        return sample_count{n, false};
    }
}

template <typename X>
auto join_all(X const& x)
{
    return as_sample(x);
}

template <typename X, typename Y, typename... R>
auto join_all(X const& x, Y const& y, R const&... rest)
{
    return join_all(join(x, y), rest...);
}

template <typename... S>
class zip_set : public indexed_set<zip_set<S...>> {
public:
    explicit zip_set(S const&... sets) : m_sets(sets...) { check_sizes(std::index_sequence_for<S...>()); }
    sample_count count() const { return count_of(value_of<0>(m_sets)); }
    auto operator[](std::uint64_t i) const { return at(i, std::index_sequence_for<S...>()); }

private:
    template <std::size_t... K>
    void check_sizes(std::index_sequence<K...>) const
    {
        check_zip_sizes({count_of(value_of<K>(m_sets))...});
    }

    template <std::size_t... K>
    auto at(std::uint64_t i, std::index_sequence<K...>) const
    {
        return join_all(value_of<K>(m_sets)[i]...);
    }

    sample<S...> m_sets;
};

template <typename... S>
class product_set : public indexed_set<product_set<S...>> {
public:
    explicit product_set(S const&... sets) : m_sets(sets...) {}
    sample_count count() const { return counted(std::index_sequence_for<S...>()); }
    auto operator[](std::uint64_t i) const { return at(i, std::index_sequence_for<S...>()); }

private:
    template <std::size_t... K>
    sample_count counted(std::index_sequence<K...>) const
    {
        sample_count total{1, false};
        ((total = times(total, count_of(value_of<K>(m_sets)))), ...);
        return total;
    }

    // The last set varies fastest.
    template <std::size_t... K>
    auto at(std::uint64_t i, std::index_sequence<K...>) const
    {
        std::uint64_t const counts[] = {count_of(value_of<K>(m_sets)).value...};
        std::uint64_t index[sizeof...(K)] = {};
        for (std::size_t k = sizeof...(K); k-- > 0;) {
            index[k] = i % counts[k];
            i /= counts[k];
        }
        return join_all(value_of<K>(m_sets)[index[K]]...);
    }

    sample<S...> m_sets;
};

// first, first + step, ... while before last, counted exactly, whatever
// the type's limits: a value is computed only when it is in the range.
template <typename T>
class range_set : public indexed_set<range_set<T>> {
public:
    template <typename S>
    range_set(T first, T last, S step) : m_first(first),
                                         m_step(static_cast<T>(step)),
                                         m_up(step > S(0))
    {
        if constexpr (std::is_integral<T>::value)
            m_count = integral_count(last);
        else
            m_count = floating_count(last);
    }

    sample_count count() const { return m_count; }

    T operator[](std::uint64_t i) const
    {
        if constexpr (std::is_integral<T>::value) {
            // In unsigned arithmetic, which wraps, back to a value in range.
            using U = std::make_unsigned_t<T>;
            U const offset = static_cast<U>(static_cast<U>(i) * magnitude());
            U const from = static_cast<U>(m_first);
            return static_cast<T>(m_up ? static_cast<U>(from + offset) : static_cast<U>(from - offset));
        } else {
            return static_cast<T>(m_first + static_cast<T>(i) * m_step);
        }
    }

private:
    std::make_unsigned_t<std::conditional_t<std::is_integral<T>::value, T, int>> magnitude() const
    {
        using U = std::make_unsigned_t<std::conditional_t<std::is_integral<T>::value, T, int>>;
        U const step = static_cast<U>(m_step);
        return m_up ? step : static_cast<U>(U(0) - step);
    }

    sample_count integral_count(T last) const
    {
        using U = std::make_unsigned_t<T>;
        if (m_up ? !(m_first < last) : !(last < m_first))
            return sample_count{0, false};
        U const distance = m_up ? static_cast<U>(static_cast<U>(last) - static_cast<U>(m_first))
                                : static_cast<U>(static_cast<U>(m_first) - static_cast<U>(last));
        U const step = magnitude();
        return sample_count{static_cast<std::uint64_t>(distance / step + (distance % step != 0 ? 1 : 0)), false};
    }

    bool before(T value, T last) const { return m_up ? value < last : last < value; }

    sample_count floating_count(T last) const
    {
        if (!before(m_first, last))
            return sample_count{0, false};
        // An estimate, then the count of the values before last, as
        // operator[] computes them: rounding moves it by a step or two.
        T const steps = (last - m_first) / m_step;
        if (!(steps < static_cast<T>(largest_count)))
            return sample_count{largest_count, true};
        std::uint64_t n = static_cast<std::uint64_t>(steps);
        n += static_cast<T>(n) < steps ? 1 : 0;
        for (int tries = 0; tries < 4 && n > 0 && !before((*this)[n - 1], last); ++tries)
            --n;
        for (int tries = 0; tries < 4 && n < largest_count && before((*this)[n], last); ++tries)
            ++n;
        return sample_count{n, false};
    }

    T m_first;
    T m_step;
    bool m_up;
    sample_count m_count{0, false};
};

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
    using sample_detail::kept;
    return sample_detail::zip_set<decltype(kept(a)), decltype(kept(b)), decltype(kept(rest))...>(kept(a), kept(b),
                                                                                                 kept(rest)...);
}

// Every combination of the data sets' values, the last set varying fastest.
template <typename A, typename B, typename... R>
auto product(A const& a, B const& b, R const&... rest)
{
    using sample_detail::kept;
    return sample_detail::product_set<decltype(kept(a)), decltype(kept(b)), decltype(kept(rest))...>(kept(a), kept(b),
                                                                                                     kept(rest)...);
}

// first, first + step, ... up to last, not included; the step may be
// negative, never 0.
template <typename F, typename L, typename S>
auto range(F first, L last, S step)
{
    using value = std::common_type_t<F, L, S>;
    if (step == S(0))
        throw ut_detail::generation_error("has a data::range whose step is 0");
    return sample_detail::range_set<value>(static_cast<value>(first), static_cast<value>(last), step);
}

template <typename F, typename L>
auto range(F first, L last)
{
    return range(first, last, 1);
}

// The n values make(0), make(1), ..., make(n - 1), i of n's type; n is
// checked against the most a data test case takes before any is made.
template <typename N, typename F>
auto generate(N n, F make)
{
    sample_detail::check_sample_count(sample_detail::range_set<N>(N(0), n, 1).count());
    std::vector<std::decay_t<decltype(make(n))>> made;
    for (N i = 0; i < n; ++i)
        made.push_back(make(i));
    return made;
}

} // namespace data
} // namespace unit_test
} // namespace quort

#endif
