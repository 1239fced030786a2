#ifndef QUORT_TEST_DETAIL_OWNING_PTR_HPP
#define QUORT_TEST_DETAIL_OWNING_PTR_HPP

namespace quort {
namespace detail {

// The sole owner of an object, deleted with it: what the library's public
// classes hold in place of std::unique_ptr, so that <memory> stays out of
// every test file. Takes a std::unique_ptr's object by assignment.
template <typename T>
class owning_ptr {
public:
    owning_ptr() = default;
    explicit owning_ptr(T* p) : m_ptr(p) {}
    owning_ptr(owning_ptr const&) = delete;
    owning_ptr& operator=(owning_ptr const&) = delete;
    ~owning_ptr() { delete m_ptr; }

    template <typename UniquePtr>
    owning_ptr& operator=(UniquePtr&& other)
    {
        reset(other.release());
        return *this;
    }

    void reset(T* p = nullptr)
    {
        T* const old = m_ptr;
        m_ptr = p;
        delete old;
    }

    T* get() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    T* operator->() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

} // namespace detail
} // namespace quort

#endif
