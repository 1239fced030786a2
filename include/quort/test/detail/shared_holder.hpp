#ifndef QUORT_TEST_DETAIL_SHARED_HOLDER_HPP
#define QUORT_TEST_DETAIL_SHARED_HOLDER_HPP

// Shared ownership without <memory>, which would cost every test file that
// includes the library more to compile than the library's own headers: the
// count changes out of line, atomically, so copies may be made and dropped
// on any thread. A block is as small as the standard library's, since every
// test case holds one.
#include <quort/test/detail/pointer_access.hpp>

namespace quort {
namespace detail {

// The control block, with one owner at creation. Nothing takes weak
// references, so the last owner frees the block too.
class sp_counted_base {
public:
    sp_counted_base() = default;
    sp_counted_base(sp_counted_base const&) = delete;
    sp_counted_base& operator=(sp_counted_base const&) = delete;
    virtual ~sp_counted_base() = default;

    // Destroys the owned object.
    virtual void dispose() = 0;
    // Frees the block itself.
    virtual void destroy();

    void add_ref_copy();
    // Disposes of the object and destroys the block with the last owner.
    void release();

private:
    long m_use_count = 1;
};

template <typename T>
class sp_counted_impl_p final : public sp_counted_base {
public:
    explicit sp_counted_impl_p(T* p) : m_ptr(p) {}
    sp_counted_impl_p(sp_counted_impl_p const&) = delete;
    sp_counted_impl_p& operator=(sp_counted_impl_p const&) = delete;

    void dispose() override { delete m_ptr; }

private:
    T* m_ptr;
};

// One owner's share of a control block; a default one shares nothing.
class shared_count {
public:
    shared_count() = default;
    // Owns p, which is deleted if the block cannot be made.
    template <typename T>
    explicit shared_count(T* p) : m_pi(make_block(p))
    {}
    shared_count(shared_count const& other);
    shared_count& operator=(shared_count const& other);
    ~shared_count();

private:
    template <typename T>
    static sp_counted_base* make_block(T* p)
    {
        try {
            return new sp_counted_impl_p<T>(p);
        } catch (...) {
            delete p;
            throw;
        }
    }

    sp_counted_base* m_pi = nullptr;
};

// A pointer to an object its copies share, deleted with the last of them.
template <typename T>
class shared_holder : public pointer_access<T> {
public:
    shared_holder() : m_count() {}
    // Owns p, which must not be null.
    explicit shared_holder(T* p) : pointer_access<T>(p), m_count(p) {}

private:
    shared_count m_count;
};

} // namespace detail
} // namespace quort

#endif
