#include "monitor/detail/elf_symbols.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

namespace quort {
namespace detail {

namespace {

// A file open for reading, closed at the end of the scope.
class read_only_file {
public:
    explicit read_only_file(std::string const& path) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~read_only_file()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    read_only_file(read_only_file const&) = delete;
    read_only_file& operator=(read_only_file const&) = delete;

    // Reads exactly size bytes at offset; false on a short read or an error.
    bool read_at(void* to, std::size_t size, std::uint64_t offset) const
    {
        char* at = static_cast<char*>(to);
        while (size != 0) {
            ssize_t const got = pread(m_fd, at, size, static_cast<off_t>(offset));
            if (got <= 0)
                return false;
            at += got;
            size -= static_cast<std::size_t>(got);
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }

    bool is_open() const { return m_fd >= 0; }

private:
    int m_fd;
};

// A section's contents; empty when it cannot be read whole. Sections past
// this size are taken as a damaged file rather than read.
constexpr std::uint64_t max_section_size = 256 * 1024 * 1024;

std::vector<char> section_contents(read_only_file const& file, ElfW(Shdr) const& section)
{
    std::vector<char> contents;
    if (section.sh_type == SHT_NOBITS || section.sh_size == 0 || section.sh_size > max_section_size)
        return contents;
    contents.resize(static_cast<std::size_t>(section.sh_size));
    if (!file.read_at(contents.data(), contents.size(), section.sh_offset))
        contents.clear();
    return contents;
}

bool is_native_elf(ElfW(Ehdr) const& header)
{
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
           header.e_shentsize == sizeof(ElfW(Shdr)) && header.e_shnum != 0;
}

} // namespace

std::vector<std::string> elf_function_names(std::string const& path, std::vector<std::uintptr_t> const& offsets)
{
    std::vector<std::string> names(offsets.size());
    read_only_file const file(path);
    ElfW(Ehdr) header;
    if (offsets.empty() || !file.is_open() || !file.read_at(&header, sizeof header, 0) || !is_native_elf(header))
        return names;
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    if (!file.read_at(sections.data(), sections.size() * sizeof(ElfW(Shdr)), header.e_shoff))
        return names;

    // The full symbol table names local functions too; a stripped file
    // keeps only the dynamic one.
    ElfW(Shdr) const* table = nullptr;
    for (ElfW(Shdr) const& section : sections)
        if (section.sh_type == SHT_SYMTAB || (section.sh_type == SHT_DYNSYM && !table))
            table = &section;
    if (!table || table->sh_link >= sections.size() || table->sh_entsize != sizeof(ElfW(Sym)))
        return names;
    std::vector<char> const symbols = section_contents(file, *table);
    std::vector<char> const strings = section_contents(file, sections[table->sh_link]);
    if (symbols.empty() || strings.empty() || strings.back() != '\0')
        return names;

    // The offsets in ascending order, each with where its answer goes; each
    // function takes the offsets within it by a binary search.
    std::vector<std::pair<std::uintptr_t, std::size_t>> sorted;
    for (std::size_t i = 0; i < offsets.size(); ++i)
        sorted.emplace_back(offsets[i], i);
    std::sort(sorted.begin(), sorted.end());
    // The size of the function each answer came from: where functions
    // overlap, the innermost (smallest) one names the offset.
    std::vector<std::uintptr_t> named_by(offsets.size(), 0);
    std::size_t const count = symbols.size() / sizeof(ElfW(Sym));
    for (std::size_t s = 0; s < count; ++s) {
        ElfW(Sym) symbol;
        std::memcpy(&symbol, symbols.data() + s * sizeof symbol, sizeof symbol);
        unsigned const type = ELF64_ST_TYPE(symbol.st_info);
        if ((type != STT_FUNC && type != STT_GNU_IFUNC) || symbol.st_shndx == SHN_UNDEF ||
            symbol.st_name >= strings.size() || strings[symbol.st_name] == '\0')
            continue;
        std::uintptr_t const start = symbol.st_value;
        // A function of unknown size holds its first byte only.
        std::uintptr_t const size = symbol.st_size != 0 ? symbol.st_size : 1;
        auto at = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(start, std::size_t{0}));
        for (; at != sorted.end() && at->first - start < size; ++at) {
            std::size_t const answer = at->second;
            if (!names[answer].empty() && named_by[answer] <= size)
                continue;
            names[answer] = strings.data() + symbol.st_name;
            named_by[answer] = size;
        }
    }
    return names;
}

} // namespace detail
} // namespace quort
