#ifndef QUORT_TESTS_FUZZ_INPUT_HPP
#define QUORT_TESTS_FUZZ_INPUT_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Every fuzz target: one input, any bytes.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size);

namespace quort_fuzz {

// The input cut at every separator; n separators give n + 1 pieces.
inline std::vector<std::string> split(std::uint8_t const* data, std::size_t size, char separator)
{
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        char const c = static_cast<char>(data[i]);
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

// A broken property: the fuzzer records the input that broke it.
[[noreturn]] inline void fail(char const* property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline void require(bool holds, char const* property)
{
    if (!holds)
        fail(property);
}

} // namespace quort_fuzz

#endif
