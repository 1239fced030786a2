#ifndef QUORT_TEST_SRC_MONITOR_DETAIL_ELF_SYMBOLS_HPP
#define QUORT_TEST_SRC_MONITOR_DETAIL_ELF_SYMBOLS_HPP

#include <cstdint>
#include <string>
#include <vector>

namespace quort {
namespace detail {

// For each offset from where a module is loaded, the linkage name of the
// function that holds it, read from the module's file: from its symbol
// table, or from its dynamic symbol table where the file was stripped of the
// other. So a program names its own functions without exporting them. Empty
// where no function holds the offset; all empty when the file is no ELF file
// of this machine's class or cannot be read.
std::vector<std::string> elf_function_names(std::string const& file, std::vector<std::uintptr_t> const& offsets);

} // namespace detail
} // namespace quort

#endif
