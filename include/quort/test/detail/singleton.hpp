#ifndef QUORT_TEST_DETAIL_SINGLETON_HPP
#define QUORT_TEST_DETAIL_SINGLETON_HPP

#include <quort/test/detail/noncopyable.hpp>

namespace quort {
namespace unit_test {

// The single instance of T, built on first use and destroyed at exit in
// reverse order of construction. instance() is defined and instantiated in
// the library for each of its singletons, so a file that uses an instance
// builds none of it. T need not derive from singleton: the library's
// sources reach single states of their own through instance() too.
template <typename T>
class singleton : private noncopyable {
public:
    static T& instance();

protected:
    singleton() = default;
    ~singleton() = default;
};

} // namespace unit_test
} // namespace quort

#endif
