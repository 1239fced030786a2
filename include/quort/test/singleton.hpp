#ifndef QUORT_TEST_SINGLETON_HPP
#define QUORT_TEST_SINGLETON_HPP

namespace quort {
namespace noncopyable_ {

class noncopyable {
protected:
    noncopyable() = default;
    ~noncopyable() = default;

public:
    noncopyable(noncopyable const&) = delete;
    noncopyable& operator=(noncopyable const&) = delete;
};

} // namespace noncopyable_

using noncopyable = noncopyable_::noncopyable;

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

// State built on first use, whenever that is (static initialisation
// included), and destroyed at exit. Reaching it afterwards costs one test,
// which matters for state that every check reaches. Only for objects at
// namespace scope, which are constant-initialised to null.
template <typename T>
class first_use {
public:
    constexpr first_use() = default;

    T& get() { return m_inst ? *m_inst : make(); }

private:
    [[gnu::noinline]] T& make()
    {
        static T the_inst;
        m_inst = &the_inst;
        return the_inst;
    }

    T* m_inst = nullptr;
};

} // namespace unit_test
} // namespace quort

#endif
