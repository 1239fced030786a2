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

} // namespace detail
} // namespace quort

#endif
