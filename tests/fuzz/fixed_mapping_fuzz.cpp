// fixed_mapping over any keys: the first 13 lines of the input are the keys
// (mapped to their line numbers), the other lines are looked up. Every
// lookup must agree with a linear search for an equivalent key; a table whose
// keys are not distinct under its ordering is not a valid table and is
// skipped. The XML entity table is looked up with every byte as well.
#include "fuzz_input.hpp"

#include "foundation/fixed_mapping.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

using quort::unit_test::case_ins_less;
using quort::unit_test::const_string;
using quort::unit_test::fixed_mapping;

constexpr std::size_t s_pairs = 13;

template <typename Compare, std::size_t... I>
fixed_mapping<const_string, int, Compare> make_mapping(std::vector<std::string> const& keys, std::index_sequence<I...>)
{
    auto const arguments =
        std::tuple_cat(std::make_tuple(const_string(keys[I]), static_cast<int>(I))..., std::make_tuple(-1));
    return std::apply([](auto const&... a) { return fixed_mapping<const_string, int, Compare>(a...); }, arguments);
}

template <typename Compare>
void check_mapping(std::vector<std::string> const& lines)
{
    using quort_fuzz::require;
    Compare const less;
    std::vector<std::string> const keys(lines.begin(), lines.begin() + s_pairs);

    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = 0; j < keys.size(); ++j) {
            bool const ij = less(const_string(keys[i]), const_string(keys[j]));
            bool const ji = less(const_string(keys[j]), const_string(keys[i]));
            require(!(ij && ji), "the ordering is asymmetric");
            if (i != j && !ij && !ji)
                return;
        }

    auto const mapping = make_mapping<Compare>(keys, std::make_index_sequence<s_pairs>());
    for (std::string const& line : lines) {
        int expected = -1;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!less(const_string(keys[i]), const_string(line)) && !less(const_string(line), const_string(keys[i])))
                expected = static_cast<int>(i);
        require(mapping[const_string(line)] == expected, "a lookup finds exactly the equivalent key");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::vector<std::string> lines = quort_fuzz::split(data, size, '\n');
    lines.resize(std::max(lines.size(), s_pairs));
    check_mapping<std::less<const_string>>(lines);
    check_mapping<case_ins_less<char const>>(lines);

    static fixed_mapping<char, char const*> const entities('<', "lt", '>', "gt", '&', "amp", '\'', "apos", '"', "quot",
                                                           nullptr);
    for (std::size_t i = 0; i < size; ++i) {
        char const c = static_cast<char>(data[i]);
        bool const special = c == '<' || c == '>' || c == '&' || c == '\'' || c == '"';
        quort_fuzz::require((entities[c] != nullptr) == special, "only the five characters have an entity");
    }
    return 0;
}
