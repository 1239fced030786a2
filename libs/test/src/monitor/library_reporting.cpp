#include "monitor/library_reporting.hpp"

namespace quort {
namespace detail {

namespace {

// Each thread's own, read by a signal handler on the same thread; the
// library is linked into the program, so its thread-local storage is the
// program's static block and reading it allocates nothing.
thread_local int volatile t_depth = 0;
thread_local bool volatile t_declared_safe = false;

} // namespace

reporting_scope::reporting_scope() { t_depth = t_depth + 1; }

reporting_scope::~reporting_scope() { t_depth = t_depth - 1; }

bool in_library_reporting() { return t_depth != 0; }

void declare_safe_point() { t_declared_safe = true; }

void withdraw_safe_point() { t_declared_safe = false; }

bool take_declared_safe_point()
{
    bool const declared = t_declared_safe;
    t_declared_safe = false;
    return declared;
}

} // namespace detail
} // namespace quort
