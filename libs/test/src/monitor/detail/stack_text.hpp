#ifndef QUORT_TEST_SRC_MONITOR_DETAIL_STACK_TEXT_HPP
#define QUORT_TEST_SRC_MONITOR_DETAIL_STACK_TEXT_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quort {
namespace detail {

// One frame of a crash stack, as far as it could be looked up.
struct stack_frame {
    std::uintptr_t address = 0;
    // The function as the linker names it (mangled, for C++); empty when
    // unknown.
    std::string function;
    // The module's path and the frame's offset in it; the path is empty when
    // the address lies in no module.
    std::string module;
    std::uintptr_t offset = 0;
    // The source line, from the module's debugging information; the file is
    // empty when unknown.
    std::string file;
    unsigned line = 0;
};

// The most frame lines a stack block holds.
constexpr std::size_t max_written_frames = 64;

// True for a function of the library itself: one in namespace quort, told
// by its mangled name.
bool library_function(std::string const& name);

// The name as written in the source: demangled when mangled.
std::string readable_name(std::string const& name);

// The frame as one line, without its newline: "name at file:line" when the
// line is known, else "name in module+0xoffset", "module+0xoffset" or the
// bare address, as far as known.
std::string frame_line(stack_frame const& frame);

// The lines of a stack block, innermost frame first: the library's own
// frames left out (all kept when nothing else is left), a run of identical
// lines written once and followed by "... repeated N times", at most
// max_written_frames frame lines, and "... deeper frames left out" last when
// frames beyond those written were dropped or never taken (deeper_not_taken).
std::string stack_text(std::vector<stack_frame> const& frames, bool deeper_not_taken);

} // namespace detail
} // namespace quort

#endif
