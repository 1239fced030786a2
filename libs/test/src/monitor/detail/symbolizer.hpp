#ifndef QUORT_TEST_SRC_MONITOR_DETAIL_SYMBOLIZER_HPP
#define QUORT_TEST_SRC_MONITOR_DETAIL_SYMBOLIZER_HPP

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace quort {
namespace detail {

// What a symbolizer says of one address; the function and the file are
// empty, and the line 0, where it does not know.
struct symbolized_address {
    std::string function;
    std::string file;
    unsigned line = 0;
};

// The first llvm-symbolizer on the search path, else the first addr2line,
// as the sanitizers look up theirs; empty when there is neither, or no
// search path. search_path is PATH's value, or null.
std::string find_symbolizer(char const* search_path);

// Runs the symbolizer found above on a module, as a child process given
// the offsets on its standard input, one answer per offset, in order. A
// symbolizer that fails, answers out of form, or has not finished by the
// deadline (it is killed then) gives no answers at all.
std::vector<symbolized_address> symbolize(std::string const& symbolizer, std::string const& module,
                                          std::vector<std::uintptr_t> const& offsets,
                                          std::chrono::steady_clock::time_point deadline);

// The answers in a symbolizer's output: for each address a line with the
// address ("0x..."), a line with the function's linkage name, and a line
// "file:line", as both tools write them when asked for addresses and
// functions, without inlined frames; "??" stands for what is unknown, and a
// discriminator after the line is dropped. Empty when the output is out of
// that form.
std::vector<symbolized_address> read_symbolizer_output(std::string const& output);

} // namespace detail
} // namespace quort

#endif
