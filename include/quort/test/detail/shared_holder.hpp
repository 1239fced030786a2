#ifndef QUORT_TEST_DETAIL_SHARED_HOLDER_HPP
#define QUORT_TEST_DETAIL_SHARED_HOLDER_HPP

// Shared ownership without <memory>, which would cost every test file that
// includes the library more to compile than the library's own headers: the
// counts change out of line, under the block's mutex.
#include <pthread.h>
#include <typeinfo>

namespace quort {
namespace detail {

// The control block: one owner and one weak reference at creation.
class sp_counted_base {
public:
    sp_counted_base();
    sp_counted_base(sp_counted_base const&) = delete;
    sp_counted_base& operator=(sp_counted_base const&) = delete;
    virtual ~sp_counted_base();

    // Destroys the owned object.
    virtual void dispose() = 0;
    // Frees the block itself.
    virtual void destroy();
    virtual void* get_deleter(std::type_info const&) = 0;

    void add_ref_copy();
    // Disposes of the object with the last owner, and destroys the block
    // with the last weak reference.
    void release();

private:
    long m_use_count = 1;
    long m_weak_count = 1;
    pthread_mutex_t m_mutex;
};

template <typename T>
class sp_counted_impl_p final : public sp_counted_base {
public:
    explicit sp_counted_impl_p(T* p) : m_ptr(p) {}

    void dispose() override { delete m_ptr; }
    void* get_deleter(std::type_info const&) override { return nullptr; }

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
    {
    }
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
class shared_holder {
public:
    shared_holder() = default;
    // Owns p, which must not be null.
    explicit shared_holder(T* p) : m_ptr(p), m_count(p) {}

    T* get() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    T* operator->() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
    shared_count m_count;
};

} // namespace detail
} // namespace quort

#endif
