/*
 * Formats looked-up frames as the text of a stack block. stack_text filters frames by their
 * mangled names, renders the remaining ones with frame_line, and only then folds repeats and
 * applies the limit, working on finished lines. Library frames are told without demangling, by
 * reading the mangled name up to its outermost scope.
 */
#include "monitor/detail/stack_text.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <cxxabi.h>

namespace quort {
namespace detail {

namespace {

// Skips what may stand between "_Z" and the name of a function's outermost
// scope: a local entity's enclosing function ("Z"), a thunk's adjustment
// ("Th<n>_", "Tv<n>_<n>_"), a nested name ("N") and its qualifiers.
char const* outermost_scope(char const* p)
{
    // For _ZNK5quort3fooEv the caller passes NK5quort3fooEv and gets back 5quort3fooEv; a name
    // with no enclosing scope, such as _Z3foov, gives null.
    if (*p == 'Z')
        ++p;
    if (p[0] == 'T' && (p[1] == 'h' || p[1] == 'v')) {
        int const offsets = p[1] == 'h' ? 1 : 2;
        p += 2;
        for (int i = 0; i < offsets; ++i) {
            char const* const end = std::strchr(p, '_');
            if (!end)
                return p;
            p = end + 1;
        }
    }
    if (*p != 'N')
        return nullptr;
    ++p;
    while (*p == 'r' || *p == 'V' || *p == 'K' || *p == 'R' || *p == 'O')
        ++p;
    return p;
}

std::string hex(std::uintptr_t value)
{
    char text[2 + 2 * sizeof value + 1];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

bool library_function(std::string const& name)
{
    if (name.compare(0, 2, "_Z") != 0)
        return false;
    char const* const scope = outermost_scope(name.c_str() + 2);
    // The length digit is part of the match, so a namespace quort2, mangled as 6quort2, does not
    // count as the library.
    return scope && std::strncmp(scope, "5quort", 6) == 0;
}

std::string readable_name(std::string const& name)
{
    if (name.compare(0, 2, "_Z") != 0)
        return name;
    int status = 0;
    char* const demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !demangled)
        return name;
    std::string readable(demangled);
    // __cxa_demangle allocates its result with malloc, so it is released with free once copied.
    std::free(demangled);
    return readable;
}

std::string frame_line(stack_frame const& frame)
{
    if (frame.module.empty())
        return hex(frame.address);
    std::string const place = frame.module + '+' + hex(frame.offset);
    if (frame.function.empty())
        return place;
    std::string const name = readable_name(frame.function);
    if (!frame.file.empty() && frame.line != 0)
        return name + " at " + frame.file + ':' + std::to_string(frame.line);
    return name + " in " + place;
}

std::string stack_text(std::vector<stack_frame> const& frames, bool deeper_not_taken)
{
    std::vector<std::string> lines;
    for (stack_frame const& frame : frames)
        if (!library_function(frame.function))
            lines.push_back(frame_line(frame));
    if (lines.empty())
        for (stack_frame const& frame : frames)
            lines.push_back(frame_line(frame));

    std::string text;
    std::size_t written = 0;
    std::size_t i = 0;
    // The limit counts runs, not frames: 1000 identical lines use one of the 64 places. The repeat
    // count includes the line already written, so three equal lines give that line once and then
    // "... repeated 3 times".
    for (; i < lines.size() && written < max_written_frames; ++written) {
        std::size_t run = 1;
        while (i + run < lines.size() && lines[i + run] == lines[i])
            ++run;
        text += lines[i];
        text += '\n';
        if (run > 1)
            text += "... repeated " + std::to_string(run) + " times\n";
        i += run;
    }
    if (i < lines.size() || deeper_not_taken)
        text += "... deeper frames left out\n";
    return text;
}

} // namespace detail
} // namespace quort
