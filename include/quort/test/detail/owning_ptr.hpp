#ifndef QUORT_TEST_DETAIL_OWNING_PTR_HPP
#define QUORT_TEST_DETAIL_OWNING_PTR_HPP

#include <quort/test/detail/pointer_access.hpp>

namespace quort {
namespace detail {

// The sole owner of an object, deleted with it: what the library's public
// classes hold in place of std::unique_ptr, so that <memory> stays out of
// every test file. Takes a std::unique_ptr's object by assignment.
template <typename T>
class owning_ptr : public pointer_access<T> {
public:
    owning_ptr() = default;
    explicit owning_ptr(T* p) : pointer_access<T>(p) {}
    owning_ptr(owning_ptr const&) = delete;
    owning_ptr& operator=(owning_ptr const&) = delete;
    ~owning_ptr() { delete this->m_ptr; }

    template <typename UniquePtr>
    owning_ptr& operator=(UniquePtr&& other)
    {
        reset(other.release());
        return *this;
    }

    void reset(T* p = nullptr)
    {
        T* const old = this->m_ptr;
        this->m_ptr = p;
        delete old;
    }
};

} // namespace detail
} // namespace quort

#endif
