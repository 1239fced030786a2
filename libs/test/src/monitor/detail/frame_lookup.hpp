#ifndef QUORT_TEST_SRC_MONITOR_DETAIL_FRAME_LOOKUP_HPP
#define QUORT_TEST_SRC_MONITOR_DETAIL_FRAME_LOOKUP_HPP

#include "monitor/detail/stack_text.hpp"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace quort {
namespace detail {

// How long the symbolizer may take for a whole stack before its modules are
// shown by offsets instead.
constexpr std::chrono::seconds symbolizer_time_limit{5};

// Looks up the frames of a stack taken in a signal handler, outside it:
// each address's module, offset and exported function (dladdr), the
// function from the module's symbol table where none is exported, and, with
// a symbolizer (find_symbolizer; empty for none), the function and source
// line from the module's debugging information, for every module at once
// within symbolizer_time_limit. frames[0] is the interrupted instruction
// when first_exact; every other is a return address, whose call is the
// instruction before it.
std::vector<stack_frame> look_up_frames(void* const* frames, std::size_t count, bool first_exact,
                                        std::string const& symbolizer);

} // namespace detail
} // namespace quort

#endif
