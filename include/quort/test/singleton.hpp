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

} // namespace unit_test
} // namespace quort

#endif
