#include "monitor/detail/frame_lookup.hpp"

#include "monitor/detail/elf_symbols.hpp"
#include "monitor/detail/symbolizer.hpp"

#include <cstdint>
#include <map>

#include <dlfcn.h>
#include <link.h>

namespace quort {
namespace detail {

namespace {

// The loaded module whose segments hold an address: where it was loaded
// (what its offsets count from) and its file, empty for the program itself.
struct module_search {
    explicit module_search(std::uintptr_t a) : address(a) {}

    std::uintptr_t address;
    bool found = false;
    std::uintptr_t base = 0;
    std::string file;
    bool first = true;
};

int search_module(dl_phdr_info* info, std::size_t, void* data)
{
    module_search& search = *static_cast<module_search*>(data);
    // The program itself comes first.
    bool const program = search.first;
    search.first = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        ElfW(Phdr) const& segment = info->dlpi_phdr[i];
        std::uintptr_t const start = info->dlpi_addr + segment.p_vaddr;
        // The subtraction is unsigned, so the test against start must come before it.
        if (segment.p_type != PT_LOAD || search.address < start || search.address - start >= segment.p_memsz)
            continue;
        search.found = true;
        search.base = info->dlpi_addr;
        if (!program && info->dlpi_name)
            search.file = info->dlpi_name;
        return 1;
    }
    return 0;
}

// The offsets of one module's frames, each once, and the frames each
// answer is for; what the symbolizer and the symbol table are asked.
struct module_question {
    // The file whose symbol table names what the dynamic one does not.
    std::string symbols_file;
    bool wants_names = false;
    std::vector<std::uintptr_t> offsets;
    // Position of each offset in offsets. frame_answers pairs a frame's index with such a
    // position, so frames at the same offset share one answer.
    std::map<std::uintptr_t, std::size_t> index_of;
    std::vector<std::pair<std::size_t, std::size_t>> frame_answers;
};

} // namespace

std::vector<stack_frame> look_up_frames(void* const* frames, std::size_t count, bool first_exact,
                                        std::string const& symbolizer)
{
    std::vector<stack_frame> looked_up(count);
    std::map<std::string, module_question> questions;
    for (std::size_t i = 0; i < count; ++i) {
        stack_frame& frame = looked_up[i];
        frame.address = reinterpret_cast<std::uintptr_t>(frames[i]);
        // A return address may be the first byte of the next function.
        std::uintptr_t const call = i == 0 && first_exact ? frame.address : frame.address - 1;
        Dl_info info;
        if (!dladdr(reinterpret_cast<void*>(call), &info) || !info.dli_fname || !*info.dli_fname)
            continue;
        frame.module = info.dli_fname;
        if (info.dli_sname && info.dli_saddr)
            frame.function = info.dli_sname;
        module_search search(call);
        dl_iterate_phdr(&search_module, &search);
        std::uintptr_t const base = search.found ? search.base : reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        frame.offset = frame.address - base;
        module_question& question = questions[search.file.empty() ? frame.module : search.file];
        // The program's own file, wherever the run has moved since it started.
        question.symbols_file = search.found && search.file.empty() ? "/proc/self/exe" : frame.module;
        question.wants_names = question.wants_names || frame.function.empty();
        std::uintptr_t const offset = call - base;
        auto const known = question.index_of.emplace(offset, question.offsets.size());
        if (known.second)
            question.offsets.push_back(offset);
        question.frame_answers.emplace_back(i, known.first->second);
    }

    for (auto const& module : questions) {
        if (!module.second.wants_names)
            continue;
        std::vector<std::string> const names = elf_function_names(module.second.symbols_file, module.second.offsets);
        for (auto const& frame_answer : module.second.frame_answers) {
            stack_frame& frame = looked_up[frame_answer.first];
            if (frame.function.empty())
                frame.function = names[frame_answer.second];
        }
    }
    if (symbolizer.empty())
        return looked_up;

    auto const deadline = std::chrono::steady_clock::now() + symbolizer_time_limit;
    for (auto const& module : questions) {
        std::vector<symbolized_address> const answers =
            symbolize(symbolizer, module.first, module.second.offsets, deadline);
        if (answers.empty())
            continue;
        for (auto const& frame_answer : module.second.frame_answers) {
            stack_frame& frame = looked_up[frame_answer.first];
            symbolized_address const& answer = answers[frame_answer.second];
            if (!answer.function.empty())
                frame.function = answer.function;
            frame.file = answer.file;
            frame.line = answer.line;
        }
    }
    return looked_up;
}

} // namespace detail
} // namespace quort
