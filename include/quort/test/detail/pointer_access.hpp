#ifndef QUORT_TEST_DETAIL_POINTER_ACCESS_HPP
#define QUORT_TEST_DETAIL_POINTER_ACCESS_HPP

namespace quort {
namespace detail {

// How the library's own smart pointers reach their object; each decides
// who owns it.
template <typename T>
class pointer_access {
public:
    T* get() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    T* operator->() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

protected:
    pointer_access() = default;
    explicit pointer_access(T* p) : m_ptr(p) {}

    T* m_ptr = nullptr;
};

} // namespace detail
} // namespace quort

#endif
