#ifndef QUORT_TEST_DETAIL_OWNING_PTR_HPP
#define QUORT_TEST_DETAIL_OWNING_PTR_HPP

#include <quort/test/detail/pointer_access.hpp>

#include <utility>

namespace quort {
namespace detail {

// The sole owner of an object, deleted with it: what the library's public
// classes hold in place of std::unique_ptr, so that <memory> stays out of
// every test file. Moves as the object's owner does, and takes the object
// of a std::unique_ptr assigned to it.
template <typename T>
class owning_ptr : public pointer_access<T> {
public:
    owning_ptr() = default;
    explicit owning_ptr(T* p) : pointer_access<T>(p) {}
    owning_ptr(owning_ptr const&) = delete;
    owning_ptr& operator=(owning_ptr const&) = delete;
    owning_ptr(owning_ptr&& other) noexcept : pointer_access<T>(std::exchange(other.m_ptr, nullptr)) {}
    ~owning_ptr() { delete this->m_ptr; }

    // From itself, it keeps its object.
    owning_ptr& operator=(owning_ptr&& other) noexcept
    {
        reset(std::exchange(other.m_ptr, nullptr));
        return *this;
    }

    // Only from an rvalue: taking the object of a named std::unique_ptr
    // would empty it unseen; std::move says so where it happens.
    template <typename UniquePtr>
    owning_ptr& operator=(UniquePtr& other) = delete;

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
