#ifndef QUORT_TEST_DETAIL_SINGLETON_HPP
#define QUORT_TEST_DETAIL_SINGLETON_HPP

#include <quort/test/detail/noncopyable.hpp>

namespace quort {
namespace unit_test {

// The single instance of T, built on first use and destroyed at exit in
// reverse order of construction.
template <typename T>
class singleton : private noncopyable {
public:
    static T& instance()
    {
        static T the_inst;
        return the_inst;
    }

protected:
    singleton() = default;
    ~singleton() = default;
};

} // namespace unit_test
} // namespace quort

#endif
