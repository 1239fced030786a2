#ifndef QUORT_TEST_SRC_FOUNDATION_FIXED_MAPPING_HPP
#define QUORT_TEST_SRC_FOUNDATION_FIXED_MAPPING_HPP

#include <quort/test/basic_cstring.hpp>

#include <cctype>
#include <functional>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace quort {
namespace detail {

// Bisection over a range sorted under pred: the first element that does not
// order before key, or last.
template <typename ForwardIter, typename Key, typename Pred>
ForwardIter lower_bound(ForwardIter first, ForwardIter last, Key const& key, Pred pred)
{
    auto count = std::distance(first, last);
    while (count > 0) {
        auto const half = count / 2;
        ForwardIter middle = first;
        std::advance(middle, half);
        if (pred(*middle, key)) {
            first = ++middle;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

} // namespace detail

namespace unit_test {

// Orders ranges as basic_cstring does (shorter first), but ignores letter case,
// so word tables accept any mix of upper and lower case.
template <typename CharT>
class case_ins_less {
public:
    bool operator()(basic_cstring<CharT> x, basic_cstring<CharT> y) const
    {
        if (x.size() != y.size())
            return x.size() < y.size();
        for (std::size_t i = 0; i < x.size(); ++i) {
            char_type const cx = upper(x[i]);
            char_type const cy = upper(y[i]);
            if (cx != cy)
                return cx < cy;
        }
        return false;
    }

private:
    using char_type = typename std::remove_const<CharT>::type;

    // toupper takes its argument as an unsigned char; the result is compared
    // as a plain character again.
    static char_type upper(char_type c) { return static_cast<char_type>(std::toupper(static_cast<unsigned char>(c))); }
};

// A constant table: built once from key/value pairs and a default value, then
// only looked up. An absent key gives the default, never an error.
template <typename Key, typename Value, typename Compare = std::less<Key>>
class fixed_mapping {
public:
    using entry_type = std::pair<Key, Value>;

    // Arguments: key 1, value 1, key 2, value 2, ..., then the default value.
    template <typename K1, typename V1, typename... Rest>
    fixed_mapping(K1 const& key, V1 const& value, Rest const&... rest)
        : m_default(std::get<sizeof...(Rest) + 1>(std::forward_as_tuple(key, value, rest...)))
    {
        static_assert(sizeof...(Rest) % 2 == 1, "fixed_mapping takes key/value pairs followed by a default value");
        m_entries.reserve((sizeof...(Rest) + 1) / 2);
        append(key, value, rest...);
        sort_entries();
    }

    Value const& operator[](Key const& key) const
    {
        auto const found = detail::lower_bound(m_entries.begin(), m_entries.end(), key, entry_before_key());
        return found == m_entries.end() || Compare()(key, found->first) ? m_default : found->second;
    }

private:
    // Entry against key, for the lookup.
    struct entry_before_key {
        bool operator()(entry_type const& entry, Key const& key) const { return m_less(entry.first, key); }
        Compare m_less;
    };

    // Entry against entry, for the sort.
    struct entry_before_entry {
        bool operator()(entry_type const& x, entry_type const& y) const { return m_less(x.first, y.first); }
        Compare m_less;
    };

    // The last argument is the default, already stored.
    template <typename K, typename V, typename... Rest>
    void append(K const& key, V const& value, Rest const&... rest)
    {
        m_entries.emplace_back(key, value);
        if constexpr (sizeof...(Rest) > 1)
            append(rest...);
    }

    // An insertion sort: the tables are short.
    void sort_entries()
    {
        for (std::size_t i = 1; i < m_entries.size(); ++i)
            for (std::size_t j = i; j > 0 && entry_before_entry()(m_entries[j], m_entries[j - 1]); --j)
                std::swap(m_entries[j], m_entries[j - 1]);
    }

    Value m_default;
    std::vector<entry_type> m_entries;
};

} // namespace unit_test
} // namespace quort

#endif
