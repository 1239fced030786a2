#ifndef QUORT_TEST_SRC_MONITOR_LIBRARY_REPORTING_HPP
#define QUORT_TEST_SRC_MONITOR_LIBRARY_REPORTING_HPP

namespace quort {
namespace detail {

// Marks the calling thread as inside the library's own reporting (counting,
// telling the observers, logging) while the scope lasts; scopes nest. A
// signal that meets such a thread cannot leave it by a jump, which would
// leave the report mutex held and an entry half written, so it ends the
// run instead.
class reporting_scope {
public:
    reporting_scope();
    ~reporting_scope();

    reporting_scope(reporting_scope const&) = delete;
    reporting_scope& operator=(reporting_scope const&) = delete;
};

// True on a thread inside a reporting scope. Signal-safe.
bool in_library_reporting();

// Declares that the calling thread is, until the next signal takes the
// declaration, at a point that a time-out may leave by a jump wherever the
// code it runs lies: code that holds nothing and lets a signal it held back
// through. The signal that finds it takes it back, so it serves once.
void declare_safe_point();
// Takes a declaration that no signal took. Signal-safe, as is the first.
void withdraw_safe_point();
bool take_declared_safe_point();

} // namespace detail
} // namespace quort

#endif
