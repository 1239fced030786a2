#ifndef QUORT_TEST_SRC_FOUNDATION_FIRST_USE_HPP
#define QUORT_TEST_SRC_FOUNDATION_FIRST_USE_HPP

#include "foundation/singleton_instance.hpp"

namespace quort {
namespace unit_test {

// The single instance of T, singleton<T>::instance(), reached through a
// pointer kept on first use, whenever that is (static initialisation
// included): reaching it afterwards costs one test, which matters for state
// that every check reaches. Only for objects at namespace scope, which are
// constant-initialised to null.
template <typename T>
class first_use {
public:
    constexpr first_use() = default;

    T& get() { return m_inst ? *m_inst : make(); }

private:
    [[gnu::noinline]] T& make()
    {
        m_inst = &singleton<T>::instance();
        return *m_inst;
    }

    T* m_inst = nullptr;
};

} // namespace unit_test
} // namespace quort

#endif
